#pragma once

#include "models/cart_item_feria.h"
#include "models/preorder_header.h"
#include "models/preorder_item.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the fair review computes from its cart: the totals it shows, the lines it lists and
// what sending hands to the server.

// Units and both totals. Each total covers every line at the article's final price in that
// currency, whatever price the line was sold at.
struct FeriaReviewTotals {
    int items = 0;
    double bs = 0.0;
    double usd = 0.0;
};
FeriaReviewTotals feriaReviewTotals(const QList<CartItemFeria> &cart);

// One row of "Desglose del Pedido".
struct FeriaReviewLine {
    Q_GADGET
    QML_VALUE_TYPE(feriaReviewLine)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString notes MEMBER notes CONSTANT)
    Q_PROPERTY(QString amount MEMBER amount CONSTANT)

public:
    QString title;  // "2x Pizza"
    QString notes;  // "Nota: …", or empty
    QString amount; // the quantity at the article's dollar price
};
QList<FeriaReviewLine> feriaReviewLines(const QList<CartItemFeria> &cart);

// The observation written when the field was left empty.
inline const QString defaultFeriaObservation = QStringLiteral("Mesa Feria");

// The order of a fair table: its header (base prices, see PreOrderHeader::fromFeria) and one
// normal line per cart line at the article's base prices.
struct FeriaSubmission {
    PreOrderHeader header;
    QList<PreOrderItem> items;
};
FeriaSubmission feriaSubmission(const QList<CartItemFeria> &cart, const QString &codper,
                                const QString &mesapvn, const QString &observacion);
