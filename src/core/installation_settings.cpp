#include "core/installation_settings.h"

#include "core/app_error.h"
#include "core/diagnostics.h"
#include "core/env_file.h"

#include <QCoreApplication>
#include <QDir>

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
    settings.comandaQrKey = values.value(QStringLiteral("COMANDA_QR_KEY")).toUtf8();
    return settings;
}

const InstallationSettings &InstallationSettings::current() {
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
