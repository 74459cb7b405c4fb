/*
 * Reads both fields through jsonfield::requiredString and writes them back as an ordered object,
 * id before name.
 */
#include "models/person.h"

#include "core/json_fields.h"

Person Person::fromJson(const QJsonObject &json) {
    return {jsonfield::requiredString(json, QStringLiteral("id")),
            jsonfield::requiredString(json, QStringLiteral("name"))};
}

OrderedJson Person::toJson() const {
    return OrderedJson::object({{QStringLiteral("id"), id}, {QStringLiteral("name"), name}});
}
