/*
 * Parses KEY=value text line by line into a hash. read loads a whole file first and throws
 * AppError if it cannot be opened.
 */
#include "core/env_file.h"

#include "core/app_error.h"

#include <QFile>

namespace envfile {

QHash<QString, QString> parse(const QByteArray &content) {
    QHash<QString, QString> values;
    for (const QByteArray &rawLine : content.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // equals <= 0 skips lines without '=' and lines with an empty key such as "=x", since a
        // trimmed line cannot start with a space.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || equals <= 0)
            continue;
        QString value = line.mid(equals + 1).trimmed();
        // Quotes are removed only when both ends match: "a" becomes a, but "a' stays as typed.
        if (value.size() >= 2 &&
            (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        // A repeated key keeps its last value.
        values.insert(line.left(equals).trimmed(), value);
    }
    return values;
}

QHash<QString, QString> read(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("No se pudo leer %1: %2").arg(path, file.errorString()));
    return parse(file.readAll());
}

} // namespace envfile
