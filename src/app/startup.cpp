/*
 * Start-up helpers: they read the packaged environment file into a map, seed the database host and
 * port preferences once per device, and warn about a short comanda QR key without printing it.
 */
#include "app/startup.h"

#include "core/app_error.h"
#include "core/diagnostics.h"
#include "core/env_file.h"
#include "core/installation_settings.h"
#include "core/preference_store.h"

namespace startup {

QHash<QString, QString> loadEnvironment(const QString &path) {
    try {
        return envfile::read(path);
    } catch (const AppError &error) {
        diagnostics::line(QStringLiteral("⚠️ No se pudo cargar .env: ") + error.toString());
        return {};
    }
}

void seedConnectionSettings(PreferenceStore &preferences,
                            const QHash<QString, QString> &environment) {
    // The presence of mysql_host alone marks a seeded device, so values changed later are never
    // overwritten, and mysql_port is not checked.
    if (preferences.contains(QStringLiteral("mysql_host")))
        return;
    preferences.setString(QStringLiteral("mysql_host"),
                          environment.value(QStringLiteral("MYSQL_HOST"),
                                            InstallationSettings::current().defaultDatabaseHost));
    // Without MYSQL_PORT in the environment, the port is stored as the text "3308".
    preferences.setString(QStringLiteral("mysql_port"),
                          environment.value(QStringLiteral("MYSQL_PORT"), QStringLiteral("3308")));
}

void warnAboutWeakSettings(const InstallationSettings &settings) {
    constexpr qsizetype strongKeyBytes = 32;
    const qsizetype keyBytes = settings.comandaQrKey.size();
    // An empty key gives no warning. A 20-byte key prints the line with 20 and 32, both lengths
    // only.
    if (keyBytes > 0 && keyBytes < strongKeyBytes)
        diagnostics::line(
            QStringLiteral("⚠️ COMANDA_QR_KEY tiene %1 bytes: use una clave aleatoria "
                           "de al menos %2 bytes para que los códigos QR de comanda "
                           "no se puedan falsificar.")
                .arg(keyBytes)
                .arg(strongKeyBytes));
}

} // namespace startup
