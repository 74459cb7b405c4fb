#pragma once

#include <QHash>
#include <QString>

// Reads files of `KEY=value` lines: blank lines and lines starting with '#' are skipped, keys
// and values are trimmed, and one pair of surrounding quotes is removed from a value.
namespace envfile {

// Throws AppError when the file cannot be read.
QHash<QString, QString> read(const QString &path);
QHash<QString, QString> parse(const QByteArray &content);

} // namespace envfile
