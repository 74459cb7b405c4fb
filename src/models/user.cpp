/*
 * Converts a User to and from JSON under its six column keys. It hashes all six fields in the same
 * order, so users that compare equal hash alike.
 */
#include "models/user.h"

#include <QHashFunctions>

User User::fromJson(const QJsonObject &json) {
    // A missing or non-string key reads as empty text instead of failing.
    const auto text = [&json](const QString &key) { return json.value(key).toString(); };
    return {text(QStringLiteral("codper")), text(QStringLiteral("nomper")),
            text(QStringLiteral("rifper")), text(QStringLiteral("tipper")),
            text(QStringLiteral("dirper")), text(QStringLiteral("telper"))};
}

QJsonObject User::toJson() const {
    return {{QStringLiteral("codper"), codper}, {QStringLiteral("nomper"), nomper},
            {QStringLiteral("rifper"), rifper}, {QStringLiteral("tipper"), tipper},
            {QStringLiteral("dirper"), dirper}, {QStringLiteral("telper"), telper}};
}

size_t qHash(const User &user, size_t seed) noexcept {
    return qHashMulti(seed, user.codper, user.nomper, user.rifper, user.tipper, user.dirper,
                      user.telper);
}
