#pragma once

#include "app/product_pictures.h"

#include <QImage>
#include <QPointer>
#include <QQuickItem>

// Draws the picture of one article from a screen's ProductPictures, filling the item and cut to
// its shape (the middle of the picture shows). It holds the picture while it exists, so the cache
// keeps what is on screen. ProductPicture.qml adds the placeholders for its other states.
class ProductPictureItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ProductPictures *pictures READ pictures WRITE setPictures NOTIFY sourceChanged)
    Q_PROPERTY(QString codart READ codart WRITE setCodart NOTIFY sourceChanged)
    Q_PROPERTY(ProductPictures::Status status READ status NOTIFY statusChanged)

public:
    explicit ProductPictureItem(QQuickItem *parent = nullptr);
    ~ProductPictureItem() override;

    ProductPictures *pictures() const { return _pictures; }
    void setPictures(ProductPictures *pictures);
    QString codart() const { return _codart; }
    void setCodart(const QString &codart);
    // Missing without a source.
    ProductPictures::Status status() const { return _status; }

signals:
    void sourceChanged();
    void statusChanged();

protected:
    void componentComplete() override;
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    // Holds the picture of the current source, letting go of the one held before.
    void _follow();
    void _release();
    void _refresh();

    QPointer<ProductPictures> _pictures;
    QString _codart;
    // What is held right now.
    QPointer<ProductPictures> _heldFrom;
    QString _held;
    QMetaObject::Connection _changes;

    ProductPictures::Status _status = ProductPictures::Missing;
    QImage _image;
    bool _imageReplaced = false; // the scene graph has not drawn it yet
    QSize _drawnSize;            // in pixels
};
