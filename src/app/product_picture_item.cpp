/*
 * Shows one article picture from a ProductPictures source in the scene graph. _follow holds the
 * picture for the current pictures and codart pair and releases the old one. The changes signal
 * calls _refresh for the held code, which copies the status and image. updatePaintNode then builds
 * a texture cut to the item's pixel size.
 */
#include "app/product_picture_item.h"

#include "app/picture_decoding.h"

#include <QQuickWindow>
#include <QSGImageNode>

ProductPictureItem::ProductPictureItem(QQuickItem *parent)
    : QQuickItem(parent) {
    // Without this flag the scene graph never calls updatePaintNode.
    setFlag(ItemHasContents);
}

ProductPictureItem::~ProductPictureItem() {
    _release();
}

void ProductPictureItem::setPictures(ProductPictures *pictures) {
    if (_pictures == pictures)
        return;
    _pictures = pictures;
    emit sourceChanged();
    _follow();
}

void ProductPictureItem::setCodart(const QString &codart) {
    if (_codart == codart)
        return;
    _codart = codart;
    emit sourceChanged();
    _follow();
}

void ProductPictureItem::componentComplete() {
    QQuickItem::componentComplete();
    // Waiting until here lets both properties be set before anything is acquired.
    _follow();
}

void ProductPictureItem::_follow() {
    // When the source is the one already held, there is nothing to acquire or release.
    if (!isComponentComplete() || (_heldFrom == _pictures && _held == _codart))
        return;
    _release();
    if (_pictures && !_codart.isEmpty()) {
        _heldFrom = _pictures;
        _held = _codart;
        _changes = connect(_pictures, &ProductPictures::changed, this, [this](const QString &code) {
            if (code == _held)
                _refresh();
        });
        _pictures->acquire(_codart);
    }
    // Also runs with nothing held, which drops the image and sets Missing.
    _refresh();
}

void ProductPictureItem::_release() {
    disconnect(_changes);
    if (_heldFrom)
        _heldFrom->release(_held);
    _heldFrom = nullptr;
    _held.clear();
}

void ProductPictureItem::_refresh() {
    const ProductPictures::Status status =
        _heldFrom ? _heldFrom->status(_held) : ProductPictures::Missing;
    const QImage image = status == ProductPictures::Ready ? _heldFrom->image(_held) : QImage();
    // A different cacheKey marks a different image without comparing pixels.
    if (image.cacheKey() != _image.cacheKey()) {
        _image = image;
        _imageReplaced = true;
        update();
    }
    if (status != _status) {
        _status = status;
        emit statusChanged();
    }
}

void ProductPictureItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    update();
}

QSGNode *ProductPictureItem::updatePaintNode(QSGNode *old, UpdatePaintNodeData *) {
    auto *node = static_cast<QSGImageNode *>(old);
    // Example: a 100×80 item at a ratio of 2 needs 200×160 pixels.
    const QSize pixels = (size() * window()->effectiveDevicePixelRatio()).toSize();
    // The texture is made for one image at one size, so a change to either rebuilds the node.
    if (node && (_imageReplaced || pixels != _drawnSize)) {
        delete node;
        node = nullptr;
    }
    _imageReplaced = false;
    if (_image.isNull() || pixels.isEmpty())
        return nullptr;
    if (!node) {
        // Cut and scaled once for this size: frames then copy it as it is, which is what keeps
        // scrolling smooth under the software renderer.
        node = window()->createImageNode();
        node->setTexture(window()->createTextureFromImage(pictures::cover(_image, pixels)));
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        _drawnSize = pixels;
    }
    node->setRect(boundingRect());
    // The texture is exactly pixels in size, so its whole area is drawn.
    node->setSourceRect(QRectF(QPointF(0, 0), pixels));
    return node;
}
