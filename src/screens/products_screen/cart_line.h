#pragma once

#include "models/cart_item.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A line of the catalogue's cart with the number it is known by while the screen lives: the cart
// sheet's buttons name the line they act on, so a late second tap never reaches another line.
struct CartLine {
    int id = 0;
    CartItem item;
};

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
