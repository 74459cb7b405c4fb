#pragma once

#include "models/cart_item.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A line of a catalogue's cart with the number it is known by while the screen lives: the cart's
// buttons name the line they act on, so a late second tap never reaches another line. `Item` is
// the waiter's CartItem or the fair's CartItemFeria.
template<typename Item>
struct NumberedLine {
    int id = 0;
    Item item;
};

using CartLine = NumberedLine<CartItem>;

// The line numbered `lineId`; null when it has gone.
template<typename Item>
NumberedLine<Item> *findCartLine(QList<NumberedLine<Item>> &cart, int lineId) {
    for (NumberedLine<Item> &line : cart)
        if (line.id == lineId)
            return &line;
    return nullptr;
}

// Removes the line numbered `lineId`; false when it had gone already.
template<typename Item>
bool removeCartLine(QList<NumberedLine<Item>> &cart, int lineId) {
    return cart.removeIf([lineId](const NumberedLine<Item> &line) { return line.id == lineId; });
}

// The items of the cart, in its order.
template<typename Item>
QList<Item> cartItemsOf(const QList<NumberedLine<Item>> &cart) {
    QList<Item> items;
    items.reserve(cart.size());
    for (const NumberedLine<Item> &line : cart)
        items.append(line.item);
    return items;
}

// One line as the cart sheet shows it.
struct CartLineView {
    Q_GADGET
    QML_VALUE_TYPE(cartLine)
    Q_PROPERTY(int lineId MEMBER lineId CONSTANT)
    Q_PROPERTY(QString desart MEMBER desart CONSTANT)
    Q_PROPERTY(QString dinerName MEMBER dinerName CONSTANT)
    Q_PROPERTY(QString notes MEMBER notes CONSTANT)
    Q_PROPERTY(int quantity MEMBER quantity CONSTANT)

public:
    int lineId = 0;
    QString desart;
    QString dinerName; // empty when the line's diner is not at the table
    QString notes;
    int quantity = 0;
};
