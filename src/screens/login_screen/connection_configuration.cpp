#include "screens/login_screen/connection_configuration.h"

#include "core/app_error.h"
#include "core/credential_store.h"
#include "core/preference_store.h"
#include "db/host_list.h"

#include <QRegularExpression>

namespace connectionconfiguration {

ConnectionFields load() {
    const auto &preferences = PreferenceStore::instance();
    const auto text = [&preferences](const QString &key, const QString &fallback = {}) {
        return preferences.getString(key).value_or(fallback);
    };
    return {
        .host = text(QStringLiteral("mysql_host")),
        .port = QString::number(preferences.getIntSafe(QStringLiteral("mysql_port"), 3306)),
        .user = text(QStringLiteral("mysql_user"), QStringLiteral("root")),
        .password = CredentialStore::instance().read(QStringLiteral("mysql_password")),
        .database = text(QStringLiteral("mysql_db_restaurante")),
        .serie = text(QStringLiteral("mysql_serie"), QStringLiteral("CM")),
    };
}

void save(const ConnectionFields &fields) {
    // Ticket numbers are "CM" + series + counter: a digit in the series would let two devices
    // write the same number ("1" + 203 and "12" + 03).
    const QString serie = fields.serie.trimmed();
    static const QRegularExpression letters(QStringLiteral("^[A-Za-z]{0,4}$"));
    if (!letters.match(serie).hasMatch())
        throw AppError(
            QStringLiteral("La serie de comanda admite solo letras, hasta 4 (ej: CM, A, B)."));
    // A port that is no number reads as the default; a number out of range or a host list the
    // acquisition would refuse is a typing mistake that would only show at the next login.
    bool isNumber = false;
    const qint64 port = fields.port.toLongLong(&isNumber, 10);
    if (isNumber && (port < 1 || port > 65535))
        throw AppError(QStringLiteral("El puerto debe ser un número entre 1 y 65535."));
    const QString host = hostlist::normalized(fields.host);
    auto &preferences = PreferenceStore::instance();
    preferences.setString(QStringLiteral("mysql_host"), host);
    preferences.setInt(QStringLiteral("mysql_port"), isNumber ? port : 3306);
    preferences.setString(QStringLiteral("mysql_user"), fields.user);
    preferences.setString(QStringLiteral("mysql_db_restaurante"), fields.database);
    preferences.setString(QStringLiteral("mysql_serie"), serie);
    CredentialStore::instance().write(QStringLiteral("mysql_password"), fields.password);
}

} // namespace connectionconfiguration
