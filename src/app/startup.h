#pragma once

#include <QHash>
#include <QString>

class PreferenceStore;
struct InstallationSettings;

namespace startup {

// The packaged environment file (":/.env" in the application's resources). A missing or
// unreadable file gives no keys, with a warning line.
QHash<QString, QString> loadEnvironment(const QString &path);

// First start on this device only (no "mysql_host" yet): stores the connection host and port
// as texts, from the environment or the installation's defaults. Later starts change nothing.
void seedConnectionSettings(PreferenceStore &preferences,
                            const QHash<QString, QString> &environment);

// Warning lines for installation settings that work but are weak (a short comanda QR key,
// which a forger could guess). Never prints a setting's value.
void warnAboutWeakSettings(const InstallationSettings &settings);

} // namespace startup
