#pragma once

#include <QVariantMap>

// The connection settings as the manual configuration dialog shows and saves them.
namespace connectionconfiguration {

// The six fields, pre-filled from the preference store and the credential store: "host",
// "port" (integer), "user", "password", "database", "serie". Throws AppError when they cannot
// be read.
QVariantMap load();

// Writes the fields as typed, except the port (a decimal integer, 3306 when it is not one) and
// the series (trimmed). Throws AppError when the series is more than 4 letters or has anything but
// letters, before writing anything, and when a write fails.
void save(const QVariantMap &fields);

} // namespace connectionconfiguration
