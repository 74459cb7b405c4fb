/*
 * Builds an Order from a reply. The header fields come from the "order" object by upper-case
 * column name, and there is one DataFaveItem per element of "items".
 */
#include "models/order.h"

#include <QJsonArray>

namespace {

// An absent key and JSON null both give nullopt. Any other value goes through toString, so a
// non-string such as a number becomes empty text.
std::optional<QString> optionalText(const QJsonObject &header, const QString &column) {
    const QJsonValue value = header.value(column);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value.toString();
}

} // namespace

Order Order::fromJson(const QJsonObject &json) {
    const QJsonObject header = json.value(QStringLiteral("order")).toObject();
    Order order;
    order.mesapvn = header.value(QStringLiteral("CODCLI")).toString();
    order.obsven = optionalText(header, QStringLiteral("OBSVEN"));
    order.fecha = optionalText(header, QStringLiteral("FECHA"));
    // An unparsable amount, the empty text included, counts as 0.
    order.total = optionalText(header, QStringLiteral("MTOEFE"))
                      .value_or(QStringLiteral("0.0"))
                      .trimmed()
                      .toDouble();
    // A missing or non-array "items" reads as an empty array, giving an order with no lines.
    for (const QJsonValue line : json.value(QStringLiteral("items")).toArray())
        order.items.append(DataFaveItem::fromJson(line.toObject()));
    return order;
}
