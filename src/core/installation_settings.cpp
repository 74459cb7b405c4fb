/*
 * Loads the installation file into InstallationSettings once per process. installationFile chooses
 * the path from the environment or from the executable's directory. fromFile maps the known keys
 * and derives the TLS flag. current keeps the result for the process and falls back to defaults,
 * with a warning, when the file cannot be read.
 */
#include "core/installation_settings.h"

#include "core/app_error.h"
#include "core/diagnostics.h"
#include "core/env_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QString installationFile() {
    const QString configured = qEnvironmentVariable("RESTAURANTE_INSTALLATION_FILE");
    if (!configured.isEmpty())
        return configured;
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("installation.env"));
}
} // namespace

InstallationSettings InstallationSettings::fromFile(const QString &path) {
    const QHash<QString, QString> values = envfile::read(path);
    InstallationSettings settings;
    settings.defaultDatabaseHost =
        values.value(QStringLiteral("DEFAULT_DB_HOST"), settings.defaultDatabaseHost);
    settings.configPasswordHash = values.value(QStringLiteral("CONFIG_PASSWORD_HASH"));
    settings.relayUrl = values.value(QStringLiteral("RELAY_URL"));
    settings.relayToken = values.value(QStringLiteral("RELAY_TOKEN"));
    // Kept as UTF-8 bytes; an absent key gives an empty array.
    settings.comandaQrKey = values.value(QStringLiteral("COMANDA_QR_KEY")).toUtf8();

    // Lowercased, so Required and OFF are accepted.
    const QString tls = values.value(QStringLiteral("DB_TLS")).toLower();
    const bool known =
        tls.isEmpty() || tls == QStringLiteral("off") || tls == QStringLiteral("required");
    if (!known)
        diagnostics::line(QStringLiteral("⚠️ DB_TLS no reconocido (\"") + tls +
                          QStringLiteral("\"): se exige conexión cifrada (use off o required)"));
    const QString ca = values.value(QStringLiteral("DB_TLS_CA"));
    if (!ca.isEmpty())
        settings.databaseTlsCa = QFileInfo(path).dir().absoluteFilePath(ca);
    settings.databaseTlsFingerprint = values.value(QStringLiteral("DB_TLS_FINGERPRINT"));
    // Example: DB_TLS=off together with a fingerprint still gives true. Only an empty or off value
    // with neither CA nor fingerprint gives false.
    settings.databaseTls = tls == QStringLiteral("required") || !known ||
                           !settings.databaseTlsCa.isEmpty() ||
                           !settings.databaseTlsFingerprint.isEmpty();
    return settings;
}

const InstallationSettings &InstallationSettings::current() {
    // Read on the first call only; later changes to the file or the variable are not seen.
    static const InstallationSettings settings = [] {
        try {
            return fromFile(installationFile());
        } catch (const AppError &error) {
            diagnostics::line(QStringLiteral("⚠️ Sin configuración de instalación: ") +
                              error.message());
            return InstallationSettings{};
        }
    }();
    return settings;
}
