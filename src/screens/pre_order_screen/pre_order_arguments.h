#pragma once

#include "models/cart_item.h"
#include "models/person.h"
#include "models/user.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <optional>

// What the catalogue hands to the review of a table's order.
struct PreOrderArguments {
    QString mesapvn;
    QList<CartItem> cart; // equal lines already merged
    QList<Person> people;
    User user;
    std::optional<QString> deliveryInfo; // a delivery table's customer
    bool newOrder = false;               // the table had no order when the catalogue opened
    QString observacion;                 // typed on an earlier review of this cart; empty: none
};

// What the review gives back to the catalogue under it when the waiter goes back or asks for
// more products: the lines still unsent, the diners and the observation typed so far.
struct ReviewHandBack {
    QList<CartItem> cart;
    QList<Person> people;
    QString observacion;
};
Q_DECLARE_METATYPE(ReviewHandBack)
