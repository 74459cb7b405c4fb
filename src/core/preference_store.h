#pragma once

#include <QHash>
#include <QJsonValue>
#include <QMutex>
#include <QString>
#include <optional>
#include <variant>

// The device's persistent key-value settings. Each key holds either a text or an integer and
// reading it as the other type is an error. One in-memory store per process, loaded on first
// use and safe to read from any thread; every write replaces the file atomically before it
// returns.
//
// The directory is RESTAURANTE_PROFILE_DIR when set (tests, the demo), otherwise the user's
// application configuration directory.
class PreferenceStore {
public:
    static PreferenceStore &instance();
    // A store of its own over `directory`, read afresh from disk. The program uses instance().
    explicit PreferenceStore(QString directory);

    std::optional<QString> getString(const QString &key) const;
    std::optional<qint64> getInt(const QString &key) const;
    // Text stored as such, or an integer as its decimal digits (older versions stored some
    // texts, an all-digit password among them, as numbers).
    std::optional<QString> getText(const QString &key) const;
    // Integer stored as such, or a text holding a decimal integer; anything else is `fallback`.
    qint64 getIntSafe(const QString &key, qint64 fallback) const;
    bool contains(const QString &key) const;

    void setString(const QString &key, const QString &value);
    void setInt(const QString &key, qint64 value);
    void remove(const QString &key);

    QString directory() const { return _directory; }

private:
    // An integer entry of the file that is no number or does not fit in a qint64: reading it
    // throws `error`, and writes keep it as it was.
    struct Unreadable {
        QJsonValue stored;
        QString error;
    };
    using Stored = std::variant<QString, qint64, Unreadable>;

    void load();
    static Stored readInteger(const QString &key, const QJsonValue &stored);
    void write(const QString &key, std::optional<Stored> value);

    const QString _directory;
    mutable QMutex _mutex;
    QHash<QString, Stored> _values;
};
