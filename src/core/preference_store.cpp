#include "core/preference_store.h"

#include "core/app_error.h"
#include "core/diagnostics.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
constexpr auto fileName = "preferences.json";
// Text and integer values live in two objects of the file so their types survive a restart.
constexpr auto textSection = "text";
constexpr auto integerSection = "integer";

QString profileDirectory() {
    const QString configured = qEnvironmentVariable("RESTAURANTE_PROFILE_DIR");
    if (!configured.isEmpty())
        return configured;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

AppError wrongType(const QString &key, const char *expected) {
    return AppError(QStringLiteral("La preferencia \"%1\" no es de tipo %2")
                        .arg(key, QString::fromLatin1(expected)));
}
} // namespace

PreferenceStore &PreferenceStore::instance() {
    static PreferenceStore store(profileDirectory());
    return store;
}

PreferenceStore::PreferenceStore(QString directory)
    : _directory(std::move(directory)) {
    load();
}

void PreferenceStore::load() {
    QFile file(QDir(_directory).filePath(QString::fromLatin1(fileName)));
    if (!file.exists())
        return;
    QJsonParseError parseError;
    const QJsonDocument document = file.open(QIODevice::ReadOnly)
                                       ? QJsonDocument::fromJson(file.readAll(), &parseError)
                                       : QJsonDocument();
    if (!document.isObject()) {
        // Keep the unreadable file for inspection instead of silently overwriting it.
        const QString aside = file.fileName() + QStringLiteral(".corrupt");
        QFile::remove(aside);
        file.close();
        QFile::rename(file.fileName(), aside);
        diagnostics::line(QStringLiteral("⚠️ Preferencias ilegibles, se guardaron en ") +
                          aside);
        return;
    }
    const QJsonObject root = document.object();
    const QJsonObject texts = root.value(QLatin1String(textSection)).toObject();
    for (auto it = texts.begin(); it != texts.end(); ++it)
        _values.insert(it.key(), it.value().toString());
    const QJsonObject integers = root.value(QLatin1String(integerSection)).toObject();
    for (auto it = integers.begin(); it != integers.end(); ++it)
        _values.insert(it.key(), qint64(it.value().toDouble()));
}

std::optional<QString> PreferenceStore::getString(const QString &key) const {
    QMutexLocker lock(&_mutex);
    const auto it = _values.constFind(key);
    if (it == _values.cend())
        return std::nullopt;
    if (const auto *text = std::get_if<QString>(&*it))
        return *text;
    throw wrongType(key, "texto");
}

std::optional<qint64> PreferenceStore::getInt(const QString &key) const {
    QMutexLocker lock(&_mutex);
    const auto it = _values.constFind(key);
    if (it == _values.cend())
        return std::nullopt;
    if (const auto *number = std::get_if<qint64>(&*it))
        return *number;
    throw wrongType(key, "entero");
}

qint64 PreferenceStore::getIntSafe(const QString &key, qint64 fallback) const {
    try {
        return getInt(key).value_or(fallback);
    } catch (const AppError &) {
        bool ok = false;
        const qint64 parsed = getString(key).value_or(QString()).toLongLong(&ok, 10);
        return ok ? parsed : fallback;
    }
}

bool PreferenceStore::contains(const QString &key) const {
    QMutexLocker lock(&_mutex);
    return _values.contains(key);
}

void PreferenceStore::setString(const QString &key, const QString &value) {
    write(key, Stored(value));
}

void PreferenceStore::setInt(const QString &key, qint64 value) {
    write(key, Stored(value));
}

void PreferenceStore::remove(const QString &key) {
    write(key, std::nullopt);
}

void PreferenceStore::write(const QString &key, std::optional<Stored> value) {
    QMutexLocker lock(&_mutex);
    QHash<QString, Stored> next = _values;
    if (value)
        next.insert(key, *value);
    else
        next.remove(key);

    QJsonObject texts;
    QJsonObject integers;
    for (auto it = next.cbegin(); it != next.cend(); ++it) {
        if (const auto *text = std::get_if<QString>(&*it))
            texts.insert(it.key(), *text);
        else
            integers.insert(it.key(), double(std::get<qint64>(*it)));
    }
    const QJsonObject root{{QLatin1String(textSection), texts},
                           {QLatin1String(integerSection), integers}};

    // The in-memory copy changes only once the file is safely replaced.
    if (!QDir().mkpath(_directory))
        throw AppError(QStringLiteral("No se pudo crear la carpeta de preferencias ") + _directory);
    QSaveFile file(QDir(_directory).filePath(QString::fromLatin1(fileName)));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(root).toJson(QJsonDocument::Indented)) < 0 || !file.commit())
        throw AppError(QStringLiteral("No se pudieron guardar las preferencias: ") +
                       file.errorString());
    _values = std::move(next);
}
