#pragma once

#include "core/ordered_json.h"

#include <QString>

// One line of an order being sent. Its prices are what the device showed; the order creation
// takes the article's price and tax type from the database instead.
struct PreOrderItem {
    QString codart;
    int canven = 0;       // quantity
    double preven = 0.0;  // unit price
    double prevenr = 0.0; // unit price shown
    double ivaven = 0.0;
    double iscven = 0.0; // ISC percentage
    bool icui = false;
    QString desser;  // note for the kitchen
    int tipvend = 1; // 2 priority, 1 normal

    // Every field but `tipvend`, in field order.
    OrderedJson toJson() const;

    bool operator==(const PreOrderItem &) const = default;
};
