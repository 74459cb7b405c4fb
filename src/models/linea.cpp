/*
 * Reads a product line from the "idlin" and "codlin" keys of a JSON object.
 */
#include "models/linea.h"

#include "core/json_fields.h"

Linea Linea::fromJson(const QJsonObject &json) {
    return {int(jsonfield::integer(json, QStringLiteral("idlin"))),
            jsonfield::text(json, QStringLiteral("codlin"))};
}
