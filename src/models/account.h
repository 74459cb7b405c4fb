#pragma once

#include "models/datafave_item.h"

#include <QList>
#include <QString>

// One account of a table on the split screen: the table's own or a separate one.
struct Account {
    QString mesapvn; // the account's table code
    QString nombre;  // name shown
    QList<DataFaveItem> items;
    double total = 0.0; // the account's order total
    bool isPrincipal = false;

    bool operator==(const Account &) const = default;
};
