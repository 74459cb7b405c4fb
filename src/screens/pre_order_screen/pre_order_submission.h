#pragma once

#include "models/cart_item.h"
#include "models/iva_rates.h"
#include "models/preorder_header.h"
#include "models/preorder_item.h"

#include <QList>
#include <QString>

// What sending one diner's lines hands to the server: the header of the batch and its lines.
//
// The amounts follow the server's own computation: a line's base is the article's price before
// taxes (`preart1`) and its tax is the type's rate on that base. `preciop` already holds the
// taxes, so charging a rate on it would count them twice.
struct DinerSubmission {
    PreOrderHeader header;
    QList<PreOrderItem> items;
};

// `personId` is the diner's account, the order's customer code; `observacion` the table's
// general observation.
DinerSubmission dinerSubmission(const QList<CartItem> &lines, const QString &codper,
                                const QString &personId, const QString &observacion,
                                const IvaRates &rates);

// "N ítems • Total: Bs X": the units of the diner's lines and what they cost with taxes.
QString dinerSummary(const QList<CartItem> &lines);
