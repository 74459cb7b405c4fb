/*
 * Holds the pure rules of a fair cart. Lines merge when article code, notes and price type all
 * match. Units and per-currency totals are summed on each call. The strings for the cart bar and
 * the product cards prefer dollars whenever a dollar amount exists.
 */
#include "screens/products_feria_screen/feria_cart.h"

#include "core/money.h"

FeriaCartLineView FeriaCartLineView::of(const FeriaCartLine &line) {
    const CartItemFeria &item = line.item;
    return {.lineId = line.id,
            .desart = item.articulo.desart,
            .unitPrice =
                item.priceType == priceTypeUsd ? formatUsd(item.price) : formatBsFeria(item.price),
            .notes = item.notes,
            .quantity = item.quantity};
}

void addToFeriaCart(QList<FeriaCartLine> &cart, int &nextId, CartItemFeria item) {
    // All three fields must match, so the same article in another currency or with other notes
    // stays a separate line.
    for (FeriaCartLine &line : cart) {
        if (line.item.articulo.codart == item.articulo.codart && line.item.notes == item.notes &&
            line.item.priceType == item.priceType) {
            line.item.quantity += item.quantity;
            return;
        }
    }
    cart.append({nextId++, std::move(item)});
}

int feriaCartUnits(const QList<FeriaCartLine> &cart) {
    int units = 0;
    for (const FeriaCartLine &line : cart)
        units += line.item.quantity;
    return units;
}

FeriaTotals feriaCartTotals(const QList<FeriaCartLine> &cart) {
    FeriaTotals totals;
    for (const FeriaCartLine &line : cart) {
        // A line whose priceType is neither "Bs" nor "USD" enters neither total.
        const double amount = line.item.price * line.item.quantity;
        if (line.item.priceType == priceTypeBs)
            totals.bs += amount;
        else if (line.item.priceType == priceTypeUsd)
            totals.usd += amount;
    }
    return totals;
}

QString cartBarTotal(const FeriaTotals &totals) {
    // A cart with any dollar line shows only the dollar total, even when bolivar lines are present
    // too.
    return totals.usd > 0 ? formatUsd(totals.usd) : formatBsFeria(totals.bs);
}

QString priceTag(const ArticuloFeria &articulo) {
    return articulo.preartd1 > 0 ? formatUsd(articulo.precioFinalUsd, QStringLiteral("$ "))
                                 : formatBsFeria(articulo.precioFinalBs);
}
