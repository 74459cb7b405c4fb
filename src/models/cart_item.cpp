/*
 * Copies, serialises and prints waiter cart lines. copyWith is how a line is changed: it copies
 * the whole line and overrides only the fields passed. fromJson and toJson nest the article's and
 * the flavours' own JSON forms under "articulo" and "selectedFlavors".
 */
#include "models/cart_item.h"

#include "core/json_fields.h"

#include <QStringList>

CartItem CartItem::copyWith(std::optional<int> quantity, std::optional<QString> notes,
                            std::optional<bool> esPrioridad) const {
    CartItem copy = *this;
    // Each nullopt keeps the old field, so an empty note must be passed explicitly as "".
    // personId, articulo and selectedFlavors are always carried over unchanged.
    copy.quantity = quantity.value_or(this->quantity);
    copy.notes = notes.value_or(this->notes);
    copy.esPrioridad = esPrioridad.value_or(this->esPrioridad);
    return copy;
}

CartItem CartItem::fromJson(const QJsonObject &json) {
    using namespace jsonfield;
    CartItem item;
    item.articulo = Articulo::fromJson(object(json, QStringLiteral("articulo")));
    // Only quantity passes a third argument here, 1, the same value as the struct's default
    // quantity.
    item.quantity = int(integer(json, QStringLiteral("quantity"), 1));
    item.notes = string(json, QStringLiteral("notes"));
    item.esPrioridad = boolean(json, QStringLiteral("esPrioridad"));
    item.personId = string(json, QStringLiteral("personId"));
    // json.value gives an undefined value for a missing key, which articulosFromJson reads as no
    // flavours.
    item.selectedFlavors = articulosFromJson(json.value(QStringLiteral("selectedFlavors")));
    return item;
}

OrderedJson CartItem::toJson() const {
    return OrderedJson::object({
        {QStringLiteral("articulo"), articulo.toJson()},
        {QStringLiteral("quantity"), quantity},
        {QStringLiteral("notes"), notes},
        {QStringLiteral("esPrioridad"), esPrioridad},
        {QStringLiteral("personId"), personId},
        {QStringLiteral("selectedFlavors"), articulosToJson(selectedFlavors)},
    });
}

QString CartItem::toString() const {
    QStringList flavors;
    for (const Articulo &flavor : selectedFlavors)
        flavors << flavor.codart;
    // Flavours are listed by code only, joined by "," without spaces. notes and personId are
    // inserted between quotes without escaping.
    return QStringLiteral("CartItem(articulo: %1, quantity: %2, notes: \"%3\", prioridad: %4, "
                          "personId: \"%5\", flavors: [%6])")
        .arg(articulo.codart, QString::number(quantity), notes,
             esPrioridad ? QStringLiteral("true") : QStringLiteral("false"), personId,
             flavors.join(QLatin1Char(',')));
}
