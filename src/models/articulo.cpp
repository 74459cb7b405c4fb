/*
 * Converts articles to and from the JSON kept in cart drafts and in the flavour arrays of cart
 * lines. fromJson reads one field per key through the jsonfield helpers. toJson writes an
 * OrderedJson object whose keys always come in the same order. articulosFromJson and
 * articulosToJson apply that pair to each element of a flavour list.
 */
#include "models/articulo.h"

#include "core/app_error.h"
#include "core/json_fields.h"

#include <QJsonArray>

Articulo Articulo::fromJson(const QJsonObject &json) {
    using namespace jsonfield;
    Articulo articulo;
    // fromJson also reads codmar and mesgtia, which toJson never writes. An article restored from
    // a draft therefore holds whatever the helpers give for those missing keys, not its catalogue
    // values.
    articulo.codart = text(json, QStringLiteral("codart"));
    articulo.desart = text(json, QStringLiteral("desart"));
    articulo.preciop = number(json, QStringLiteral("preciop"));
    articulo.preart1 = number(json, QStringLiteral("preart1"));
    articulo.preartd1 = number(json, QStringLiteral("preartd1"));
    articulo.ivac = flag(json, QStringLiteral("ivac"));
    articulo.iva = number(json, QStringLiteral("iva"));
    articulo.iscc = flag(json, QStringLiteral("iscc"));
    articulo.isc = number(json, QStringLiteral("isc"));
    articulo.rivaiscc = number(json, QStringLiteral("rivaiscc"));
    articulo.bivaiscc = number(json, QStringLiteral("bivaiscc"));
    articulo.icuiv = flag(json, QStringLiteral("icuiv"));
    articulo.icuic = flag(json, QStringLiteral("icuic"));
    articulo.obsart = text(json, QStringLiteral("obsart"));
    articulo.codlin = text(json, QStringLiteral("codlin"));
    articulo.proad = int(integer(json, QStringLiteral("proad")));
    articulo.codmar = text(json, QStringLiteral("codmar"));
    articulo.mesgtia = int(integer(json, QStringLiteral("mesgtia")));
    return articulo;
}

OrderedJson Articulo::toJson() const {
    return OrderedJson::object({
        {QStringLiteral("codart"), codart},
        {QStringLiteral("desart"), desart},
        {QStringLiteral("preciop"), preciop},
        {QStringLiteral("preart1"), preart1},
        {QStringLiteral("preartd1"), preartd1},
        {QStringLiteral("ivac"), ivac},
        {QStringLiteral("iva"), iva},
        {QStringLiteral("iscc"), iscc},
        {QStringLiteral("isc"), isc},
        {QStringLiteral("rivaiscc"), rivaiscc},
        {QStringLiteral("bivaiscc"), bivaiscc},
        {QStringLiteral("icuiv"), icuiv},
        {QStringLiteral("icuic"), icuic},
        {QStringLiteral("obsart"), obsart},
        {QStringLiteral("codlin"), codlin},
        {QStringLiteral("proad"), proad},
    });
}

QList<Articulo> articulosFromJson(const QJsonValue &value) {
    QList<Articulo> articulos;
    // Elements are checked one by one, so a bad element throws after earlier ones were read, and
    // no partial list is returned.
    for (const QJsonValue item : value.toArray()) {
        if (!item.isObject())
            throw AppError(QStringLiteral("Un sabor del borrador no es un objeto"));
        articulos.append(Articulo::fromJson(item.toObject()));
    }
    return articulos;
}

OrderedJson articulosToJson(const QList<Articulo> &articulos) {
    std::vector<OrderedJson> items;
    // qsizetype is signed, hence the cast for reserve. Reserving up front avoids regrowth while
    // pushing each article's object.
    items.reserve(size_t(articulos.size()));
    for (const Articulo &articulo : articulos)
        items.push_back(articulo.toJson());
    return OrderedJson::array(std::move(items));
}
