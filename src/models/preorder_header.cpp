/*
 * Builds the header totals of an order being sent, from either the waiter's processed lines or the
 * fair cart. Both builders start from dated, which stamps the current local date and time and the
 * identifying fields, then sum the lines. calculate splits the subtotal by tax type and derives
 * the tax and grand totals, while fromFeria sums base prices only. toJson writes the fields under
 * fixed keys in declaration order.
 */
#include "models/preorder_header.h"

#include <QDateTime>

namespace {

// fecha and hora come from a single clock reading, so they cannot fall on different days around
// midnight.
PreOrderHeader dated(const QString &codper, const QString &mesapvn, const QString &observacion) {
    const QDateTime now = QDateTime::currentDateTime();
    PreOrderHeader header;
    header.codper = codper;
    header.mesapvn = mesapvn;
    header.observacion = observacion;
    header.fecha = now.toString(QStringLiteral("yyyy-MM-dd"));
    header.hora = now.toString(QStringLiteral("HH:mm:ss"));
    return header;
}

} // namespace

PreOrderHeader PreOrderHeader::calculate(const QString &codper, const QList<ProcessedItem> &items,
                                         const QString &mesapvn, const QString &observacion) {
    PreOrderHeader header = dated(codper, mesapvn, observacion);
    for (const ProcessedItem &item : items) {
        // Both counters sum units, not lines: lines of 3 and 2 give 5 for each.
        header.totcanv += item.cartItem.quantity;
        header.totitem += item.cartItem.quantity;
        header.subtotv += item.subtotal;
        // Every line adds to subtotv, and the switch then adds it to one base bucket. Only the
        // general, reduced and additional types add tax.
        switch (item.ivaType) {
        // Exempt and excluded lines go both into their own total and into subtotiv, the untaxed
        // base that sinIva lines also feed.
        case ivatype::exento:
            header.totexev += item.subtotal;
            header.subtotiv += item.subtotal;
            break;
        case ivatype::general:
            header.subtotvg += item.subtotal;
            header.ivatotvg += item.ivaAmount;
            break;
        case ivatype::reducido:
            header.subtotvr += item.subtotal;
            header.ivatotvr += item.ivaAmount;
            break;
        case ivatype::adicional:
            header.subtotva += item.subtotal;
            header.ivatotva += item.ivaAmount;
            break;
        case ivatype::excluido:
            header.totexcv += item.subtotal;
            header.subtotiv += item.subtotal;
            break;
        case ivatype::sinIva:
            header.subtotiv += item.subtotal;
            break;
        default: // unknown types count as general-rate base without tax
            header.subtotvg += item.subtotal;
            break;
        }
    }
    // Example: subtotv 100 with 16 of general tax and no other tax gives totivav 16 and mtoefe
    // 116.
    header.totivav = header.ivatotvg + header.ivatotvr + header.ivatotva;
    header.mtoefe = header.subtotv + header.totivav;
    return header;
}

PreOrderHeader PreOrderHeader::fromFeria(const QString &codper, const QList<CartItemFeria> &items,
                                         const QString &mesapvn, const QString &observacion) {
    PreOrderHeader header = dated(codper, mesapvn, observacion);
    for (const CartItemFeria &item : items) {
        header.subtotv += item.articulo.preart1 * item.quantity;
        header.totcanv += item.quantity;
    }
    header.mtoefe = header.subtotv;
    header.totitem = header.totcanv;
    return header;
}

OrderedJson PreOrderHeader::toJson() const {
    return OrderedJson::object({
        {QStringLiteral("mesapvn"), mesapvn},
        {QStringLiteral("coddep"), coddep},
        {QStringLiteral("observacion"), observacion},
        {QStringLiteral("fecha"), fecha},
        {QStringLiteral("hora"), hora},
        {QStringLiteral("mtoefe"), mtoefe},
        {QStringLiteral("totcanv"), totcanv},
        {QStringLiteral("totexev"), totexev},
        {QStringLiteral("totexcv"), totexcv},
        {QStringLiteral("subtotiv"), subtotiv},
        {QStringLiteral("subtoticui"), subtoticui},
        {QStringLiteral("toticui"), toticui},
        {QStringLiteral("totiscvr"), totiscvr},
        {QStringLiteral("totiscvp"), totiscvp},
        {QStringLiteral("codper"), codper},
        {QStringLiteral("totitem"), totitem},
        {QStringLiteral("totivav"), totivav},
        {QStringLiteral("subtotv"), subtotv},
        {QStringLiteral("subtotvg"), subtotvg},
        {QStringLiteral("subtotvr"), subtotvr},
        {QStringLiteral("subtotva"), subtotva},
        {QStringLiteral("ivatotvg"), ivatotvg},
        {QStringLiteral("ivatotvr"), ivatotvr},
        {QStringLiteral("ivatotva"), ivatotva},
    });
}
