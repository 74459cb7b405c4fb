#pragma once

#include "core/ordered_json.h"
#include "models/cart_item_feria.h"
#include "models/processed_item.h"

#include <QList>
#include <QString>

// The header data of a cart being sent.
struct PreOrderHeader {
    QString mesapvn;
    QString coddep = QStringLiteral("01");
    QString observacion;
    QString fecha; // "yyyy-MM-dd"
    QString hora;  // "HH:mm:ss"
    double mtoefe = 0.0;
    int totcanv = 0;
    double totexev = 0.0;
    double totexcv = 0.0;
    double subtotiv = 0.0;
    double subtoticui = 0.0;
    double toticui = 0.0;
    double totiscvr = 0.0;
    double totiscvp = 0.0;
    QString codper;
    int totitem = 0;
    double totivav = 0.0;
    double subtotv = 0.0;
    double subtotvg = 0.0;
    double subtotvr = 0.0;
    double subtotva = 0.0;
    double ivatotvg = 0.0;
    double ivatotvr = 0.0;
    double ivatotva = 0.0;

    // The waiter's review: totals of the processed lines by tax type, dated now.
    static PreOrderHeader calculate(const QString &codper, const QList<ProcessedItem> &items,
                                    const QString &mesapvn, const QString &observacion);
    // The fair checkout: base prices × quantities, whatever currency a line was sold in; no
    // tax amounts.
    static PreOrderHeader fromFeria(const QString &codper, const QList<CartItemFeria> &items,
                                    const QString &mesapvn, const QString &observacion);

    // The 24 fields under their names, in field order.
    OrderedJson toJson() const;

    bool operator==(const PreOrderHeader &) const = default;
};
