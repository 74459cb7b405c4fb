/*
 * Keeps device settings in memory as a hash of text, integer or unreadable entries and mirrors
 * them to one JSON file with a "text" and an "integer" object. The constructor loads the file
 * once. Each getter reads the hash under the mutex, and each setter goes through write(), which
 * builds the whole next file from a copy of the hash, replaces the file atomically and only then
 * swaps the copy in. A file that is not a JSON object is set aside as a ".corrupt" copy with its
 * password values blanked, and the store starts empty.
 */
#include "core/preference_store.h"

#include "core/app_error.h"
#include "core/diagnostics.h"
#include "core/integer_part.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {
constexpr auto fileName = "preferences.json";
// Text and integer values live in two objects of the file so their types survive a restart.
constexpr auto textSection = "text";
constexpr auto integerSection = "integer";

QString profileDirectory() {
    // The environment variable wins over the platform location, and an empty variable counts as
    // unset.
    const QString configured = qEnvironmentVariable("RESTAURANTE_PROFILE_DIR");
    if (!configured.isEmpty())
        return configured;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

// The profile holds the stored login and drafts with customers' delivery data: its owner only.
constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;

// A corrupt file may still hold a database password from before the credential store: the copy
// kept for inspection does not.
QByteArray withoutPasswords(QByteArray content) {
    // Matches any key containing "password" in any letter case, then its value. The value is
    // either a string, possibly unterminated since a corrupt file may be cut short, or a bare
    // token up to a comma, brace or blank. Example: "dbPassword": "abc" becomes "dbPassword": "".
    static const QRegularExpression password(
        QStringLiteral(R"(("[^"]*password[^"]*"\s*:\s*)("(?:[^"\\]|\\.)*"?|[^,}\s]*))"),
        QRegularExpression::CaseInsensitiveOption);
    return QString::fromUtf8(content).replace(password, QStringLiteral("\\1\"\"")).toUtf8();
}

AppError wrongType(const QString &key, const char *expected) {
    return AppError(QStringLiteral("La preferencia \"%1\" no es de tipo %2")
                        .arg(key, QString::fromLatin1(expected)));
}
} // namespace

// A function-local static, so the store is built and its file loaded on the first call, and C++
// makes that initialization thread-safe.
PreferenceStore &PreferenceStore::instance() {
    static PreferenceStore store(profileDirectory());
    return store;
}

PreferenceStore::PreferenceStore(QString directory)
    : _directory(std::move(directory)) {
    // Loading here does not throw for a bad file: problems are logged or kept as Unreadable
    // entries, and the store starts with whatever it could read.
    load();
}

void PreferenceStore::load() {
    QFile file(QDir(_directory).filePath(QString::fromLatin1(fileName)));
    // No file is a fresh profile: the store starts empty and logs no warning.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        // Left as it is: the file may be fine and only this process barred from it.
        diagnostics::line(QStringLiteral("⚠️ No se pueden leer las preferencias (") +
                          file.errorString() +
                          QStringLiteral("); se usan los valores por defecto."));
        return;
    }
    const QByteArray content = file.readAll();
    file.close();
    // fromJson yields a null document on a parse error, and a null document is not an object. So
    // both garbage and valid JSON that is not an object, such as an array, take the corrupt
    // branch.
    const QJsonDocument document = QJsonDocument::fromJson(content);
    if (!document.isObject()) {
        // Keep the unreadable file for inspection instead of silently overwriting it.
        const QString aside = file.fileName() + QStringLiteral(".corrupt");
        QFile::remove(aside);
        QFile copy(aside);
        // The content goes in only after the copy is restricted to its owner; if opening or
        // restricting fails, nothing is written into it.
        if (copy.open(QIODevice::WriteOnly) && copy.setPermissions(ownerOnly))
            copy.write(withoutPasswords(content));
        copy.close();
        // With the original gone, a later start finds no file, and the next write() creates a
        // clean one.
        file.remove();
        diagnostics::line(QStringLiteral("⚠️ Preferencias ilegibles, se guardaron en ") +
                          aside);
        return;
    }
    const QJsonObject root = document.object();
    // A missing section, or one that is not an object, reads as empty. A text entry that is not a
    // JSON string becomes an empty string through toString().
    const QJsonObject texts = root.value(QLatin1String(textSection)).toObject();
    for (auto it = texts.begin(); it != texts.end(); ++it)
        _values.insert(it.key(), it.value().toString());
    const QJsonObject integers = root.value(QLatin1String(integerSection)).toObject();
    // Integers are inserted after texts, so a key found in both sections ends up as the integer
    // entry.
    for (auto it = integers.begin(); it != integers.end(); ++it)
        _values.insert(it.key(), readInteger(it.key(), it.value()));
}

// Only a JSON number is handed to integerPart. Any AppError it throws becomes an Unreadable entry
// holding the raw value, so a later write() puts that value back unchanged.
PreferenceStore::Stored PreferenceStore::readInteger(const QString &key, const QJsonValue &stored) {
    if (!stored.isDouble())
        return Unreadable{stored, wrongType(key, "entero").message()};
    try {
        return integerPart(stored, QStringLiteral("la preferencia \"%1\"").arg(key));
    } catch (const AppError &error) {
        return Unreadable{stored, error.message()};
    }
}

// Only an absent key gives nullopt; an integer or an Unreadable entry throws the type error
// instead.
std::optional<QString> PreferenceStore::getString(const QString &key) const {
    QMutexLocker lock(&_mutex);
    const auto it = _values.constFind(key);
    if (it == _values.cend())
        return std::nullopt;
    if (const auto *text = std::get_if<QString>(&*it))
        return *text;
    throw wrongType(key, "texto");
}

std::optional<QString> PreferenceStore::getText(const QString &key) const {
    QMutexLocker lock(&_mutex);
    const auto it = _values.constFind(key);
    if (it == _values.cend())
        return std::nullopt;
    if (const auto *number = std::get_if<qint64>(&*it))
        return QString::number(*number);
    // The lock must be released before delegating, because getString() takes the same
    // non-recursive QMutex and would deadlock. getString() then returns the text or throws for an
    // Unreadable entry.
    lock.unlock();
    return getString(key);
}

std::optional<qint64> PreferenceStore::getInt(const QString &key) const {
    QMutexLocker lock(&_mutex);
    const auto it = _values.constFind(key);
    if (it == _values.cend())
        return std::nullopt;
    if (const auto *number = std::get_if<qint64>(&*it))
        return *number;
    // Rethrows the message recorded at load for this key.
    if (const auto *unreadable = std::get_if<Unreadable>(&*it))
        throw AppError(unreadable->error);
    throw wrongType(key, "entero");
}

qint64 PreferenceStore::getIntSafe(const QString &key, qint64 fallback) const {
    QMutexLocker lock(&_mutex);
    const auto it = _values.constFind(key);
    if (it == _values.cend())
        return fallback;
    if (const auto *number = std::get_if<qint64>(&*it))
        return *number;
    bool ok = false;
    const auto *text = std::get_if<QString>(&*it);
    // Base-10 parse of a text entry: "42" gives 42, while "4.2", "" or an Unreadable entry give
    // `fallback`.
    const qint64 parsed = text ? text->toLongLong(&ok, 10) : 0;
    return ok ? parsed : fallback;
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
    // Works on a copy, so if anything below throws, both _values and the file keep their previous
    // state.
    QHash<QString, Stored> next = _values;
    if (value)
        next.insert(key, *value);
    else
        next.remove(key);

    QJsonObject texts;
    QJsonObject integers;
    // Unreadable entries go back into the integer section with their raw JSON value, so one bad
    // setting survives writes to other keys.
    for (auto it = next.cbegin(); it != next.cend(); ++it) {
        if (const auto *text = std::get_if<QString>(&*it))
            texts.insert(it.key(), *text);
        else if (const auto *number = std::get_if<qint64>(&*it))
            integers.insert(it.key(), *number); // all 64 bits: a double would round them
        else
            integers.insert(it.key(), std::get<Unreadable>(*it).stored);
    }
    const QJsonObject root{{QLatin1String(textSection), texts},
                           {QLatin1String(integerSection), integers}};

    // The in-memory copy changes only once the file is safely replaced.
    if (!QDir(_directory).exists() &&
        (!QDir().mkpath(_directory) ||
         !QFile::setPermissions(_directory, ownerOnly | QFile::ExeOwner)))
        throw AppError(QStringLiteral("No se pudo crear la carpeta de preferencias ") + _directory);
    // QSaveFile writes a temporary file and renames it over the target on commit(). An error
    // before commit() leaves the old file in place.
    QSaveFile file(QDir(_directory).filePath(QString::fromLatin1(fileName)));
    if (!file.open(QIODevice::WriteOnly) ||
#ifdef Q_OS_UNIX
        // Restricted before anything is written into the temporary file.
        ::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0 ||
#endif
        file.write(QJsonDocument(root).toJson(QJsonDocument::Indented)) < 0 || !file.commit())
        throw AppError(QStringLiteral("No se pudieron guardar las preferencias: ") +
                       file.errorString());
    // Reached only after commit() succeeded; readers blocked on the mutex then see the new values.
    _values = std::move(next);
}
