#pragma once

#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

struct Articulo;

// What one product card draws.
struct ProductCardData {
    Q_GADGET
    QML_VALUE_TYPE(productCard)
    Q_PROPERTY(QString codart MEMBER codart CONSTANT)
    Q_PROPERTY(QString desart MEMBER desart CONSTANT)
    Q_PROPERTY(QString price MEMBER price CONSTANT)
    Q_PROPERTY(QString actionText MEMBER actionText CONSTANT)
    Q_PROPERTY(bool soldOut MEMBER soldOut CONSTANT)

public:
    QString codart;
    QString desart;
    QString price;      // the price tag as shown
    QString actionText; // "Elegir Opciones" with flavours, otherwise "Añadir"
    // The fair kiosk's sold-out article: a badge on the picture, the card faded, its button off.
    bool soldOut = false;
    // Where the article stands in its tab's whole list.
    int position = 0;

    static ProductCardData of(const Articulo &articulo);
    bool operator==(const ProductCardData &) const = default;
};

// The cards of one tab of the catalogue. A new filter removes and inserts the cards that leave
// and come (cards keep their order in the tab), so the cards that stay keep their delegates and
// pictures while the waiter types.
class ProductGridModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Provided by the catalogue")

public:
    enum Role { ProductRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // `cards` in order of position.
    void setCards(const QList<ProductCardData> &cards);
    const QList<ProductCardData> &cards() const { return _cards; }

private:
    void _remove(int first, int count);
    void _insert(int at, const QList<ProductCardData> &cards);

    QList<ProductCardData> _cards;
};
