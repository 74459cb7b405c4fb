/*
 * Converts the lines of an open account to and from JSON. Optional texts map a missing key or a
 * JSON null to nullopt, and toJson writes each nullopt back through optionalJson. idfave is read
 * but never written.
 */
#include "models/datafave_item.h"

#include "core/json_fields.h"

namespace {

std::optional<QString> optionalString(const QJsonObject &json, const QString &key) {
    const QJsonValue value = json.value(key);
    // Both a missing key and an explicit null become nullopt, so a stored "" stays distinct from
    // no text.
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return jsonfield::string(json, key); // throws for anything but a text
}

OrderedJson optionalJson(const std::optional<QString> &text) {
    return text ? OrderedJson(*text) : OrderedJson();
}

} // namespace

DataFaveItem DataFaveItem::fromJson(const QJsonObject &json) {
    using namespace jsonfield;
    DataFaveItem item;
    // toJson omits idfave, so a line read back from its own stored form gets the helper's value
    // for a missing key rather than its row.
    item.idfave = int(integer(json, QStringLiteral("idfave")));
    // The required texts go through jsonfield::string, which optionalString notes throws for
    // anything but a text.
    item.codcli = string(json, QStringLiteral("codcli"));
    item.nrofave = string(json, QStringLiteral("nrofave"));
    item.codart = string(json, QStringLiteral("codart"));
    item.canven = int(integer(json, QStringLiteral("canven")));
    item.desser = optionalString(json, QStringLiteral("desser"));
    item.desart = optionalString(json, QStringLiteral("desart"));
    item.preciop = number(json, QStringLiteral("preciop"));
    item.ivaven = number(json, QStringLiteral("ivaven"));
    item.iscven = number(json, QStringLiteral("iscven"));
    item.icui = flag(json, QStringLiteral("icui"));
    item.horfachab = optionalString(json, QStringLiteral("horfachab"));
    return item;
}

OrderedJson DataFaveItem::toJson() const {
    return OrderedJson::object({
        {QStringLiteral("codcli"), codcli},
        {QStringLiteral("nrofave"), nrofave},
        {QStringLiteral("codart"), codart},
        {QStringLiteral("canven"), canven},
        {QStringLiteral("desser"), optionalJson(desser)},
        {QStringLiteral("desart"), optionalJson(desart)},
        {QStringLiteral("preciop"), preciop},
        {QStringLiteral("ivaven"), ivaven},
        {QStringLiteral("iscven"), iscven},
        {QStringLiteral("icui"), icui},
        {QStringLiteral("horfachab"), optionalJson(horfachab)},
    });
}
