/*
 * Copies and serialises counter-sale cart lines. Unlike the waiter line, copyWith always takes a
 * new quantity, and only the note is optional.
 */
#include "models/cart_item_feria.h"

#include "core/json_fields.h"

CartItemFeria CartItemFeria::copyWith(int quantity, std::optional<QString> notes) const {
    CartItemFeria copy = *this;
    copy.quantity = quantity;
    copy.notes = notes.value_or(this->notes);
    return copy;
}

CartItemFeria CartItemFeria::fromJson(const QJsonObject &json) {
    using namespace jsonfield;
    CartItemFeria item;
    item.articulo = ArticuloFeria::fromJson(object(json, QStringLiteral("articulo")));
    // No default is passed for quantity, unlike CartItem, and the struct's own default is 0.
    item.quantity = int(integer(json, QStringLiteral("quantity")));
    item.notes = text(json, QStringLiteral("notes"));
    item.personId = text(json, QStringLiteral("personId"));
    item.priceType = text(json, QStringLiteral("priceType"));
    item.price = number(json, QStringLiteral("price"));
    // Flavours are waiter Articulo objects rather than ArticuloFeria, so they use Articulo's JSON
    // form.
    item.selectedFlavors = articulosFromJson(json.value(QStringLiteral("selectedFlavors")));
    return item;
}

OrderedJson CartItemFeria::toJson() const {
    // priceType and price are stored as given and are not recomputed from the article's final
    // prices when read back.
    return OrderedJson::object({
        {QStringLiteral("articulo"), articulo.toJson()},
        {QStringLiteral("quantity"), quantity},
        {QStringLiteral("notes"), notes},
        {QStringLiteral("personId"), personId},
        {QStringLiteral("priceType"), priceType},
        {QStringLiteral("price"), price},
        {QStringLiteral("selectedFlavors"), articulosToJson(selectedFlavors)},
    });
}
