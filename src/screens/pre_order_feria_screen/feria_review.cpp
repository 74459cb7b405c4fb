/*
 * Works out from a fair cart what its review screen needs: unit and currency totals, one display
 * row per cart line, and the order to send. All three are pure functions of the cart and walk it
 * in the same order. Totals and rows use the article's final prices, while the submission carries
 * its base prices in a header plus one item per cart line.
 */
#include "screens/pre_order_feria_screen/feria_review.h"

#include "core/money.h"

FeriaReviewTotals feriaReviewTotals(const QList<CartItemFeria> &cart) {
    FeriaReviewTotals totals;
    for (const CartItemFeria &line : cart) {
        // Two lines, 2 units at 3 USD and 1 unit at 5 USD, give 3 items and 11 USD; the bolivar
        // total is built the same way from the bolivar final price.
        totals.items += line.quantity;
        totals.bs += line.articulo.precioFinalBs * line.quantity;
        totals.usd += line.articulo.precioFinalUsd * line.quantity;
    }
    return totals;
}

QList<FeriaReviewLine> feriaReviewLines(const QList<CartItemFeria> &cart) {
    QList<FeriaReviewLine> lines;
    // The amount is the line's units at the dollar final price, with a "$ " prefix; notes are
    // shown only when not empty.
    for (const CartItemFeria &line : cart)
        lines.append(
            {QStringLiteral("%1x %2").arg(line.quantity).arg(line.articulo.desart),
             line.notes.isEmpty() ? QString() : QStringLiteral("Nota: ") + line.notes,
             formatUsd(line.articulo.precioFinalUsd * line.quantity, QStringLiteral("$ "))});
    return lines;
}

FeriaSubmission feriaSubmission(const QList<CartItemFeria> &cart, const QString &codper,
                                const QString &mesapvn, const QString &observacion) {
    // An empty observation field is sent as defaultFeriaObservation.
    FeriaSubmission submission{
        PreOrderHeader::fromFeria(codper, cart, mesapvn,
                                  observacion.isEmpty() ? defaultFeriaObservation : observacion),
        {}};
    // Each cart line becomes one item with its units, the base prices preart1 and preartd1, the
    // article's IVA type as a number, and its notes even when empty.
    for (const CartItemFeria &line : cart)
        submission.items.append({.codart = line.articulo.codart,
                                 .canven = line.quantity,
                                 .preven = line.articulo.preart1,
                                 .prevenr = line.articulo.preartd1,
                                 .ivaven = double(line.articulo.ivaType),
                                 .iscven = 0.0,
                                 .icui = false,
                                 .desser = line.notes,
                                 .tipvend = 1});
    return submission;
}
