/*
 * Reads and writes fair-kiosk articles in the JSON of fair drafts, one field per key through the
 * jsonfield helpers. The output is an OrderedJson object with a fixed key order.
 */
#include "models/articulo_feria.h"

#include "core/json_fields.h"

ArticuloFeria ArticuloFeria::fromJson(const QJsonObject &json) {
    using namespace jsonfield;
    ArticuloFeria articulo;
    articulo.codart = text(json, QStringLiteral("codart"));
    articulo.desart = text(json, QStringLiteral("desart"));
    articulo.obsart = text(json, QStringLiteral("obsart"));
    articulo.codlin = text(json, QStringLiteral("codlin"));
    articulo.proad = int(integer(json, QStringLiteral("proad")));
    // The tax type and both final prices use their own camel-case keys, so this form shares no tax
    // or price key with Articulo's iva and preciop.
    articulo.ivaType = int(integer(json, QStringLiteral("ivaType")));
    articulo.preart1 = number(json, QStringLiteral("preart1"));
    articulo.preartd1 = number(json, QStringLiteral("preartd1"));
    articulo.precioFinalBs = number(json, QStringLiteral("precioFinalBs"));
    articulo.precioFinalUsd = number(json, QStringLiteral("precioFinalUsd"));
    // codmar and mesgtia are read but toJson omits them, so a draft round trip does not carry
    // them.
    articulo.codmar = text(json, QStringLiteral("codmar"));
    articulo.mesgtia = int(integer(json, QStringLiteral("mesgtia")));
    return articulo;
}

OrderedJson ArticuloFeria::toJson() const {
    // The written order differs from the reading order: ivaType follows proad and the two final
    // prices come last.
    return OrderedJson::object({
        {QStringLiteral("codart"), codart},
        {QStringLiteral("desart"), desart},
        {QStringLiteral("preart1"), preart1},
        {QStringLiteral("preartd1"), preartd1},
        {QStringLiteral("obsart"), obsart},
        {QStringLiteral("codlin"), codlin},
        {QStringLiteral("proad"), proad},
        {QStringLiteral("ivaType"), ivaType},
        {QStringLiteral("precioFinalBs"), precioFinalBs},
        {QStringLiteral("precioFinalUsd"), precioFinalUsd},
    });
}
