#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

// Secrets of the device (the database password) in the platform's protected storage: the
// Windows Credential Manager or the Secret Service. Where no such service exists, a file in the
// profile directory readable only by the user takes over, with a warning line.
//
// Which of the two serves is decided once, by the first access of the process: a keychain that
// answered then stays the only store, and its later failures are errors (never a silent switch
// to the plain file).
//
// Values are cached after the first read, so database threads can read them on every
// connection without a round trip to the keyring.
class CredentialStore {
public:
    static CredentialStore &instance();

    // The stored secret, or the empty text when nothing is stored. A value still found in the
    // plain preference store (older installations) moves here on first read. Throws AppError
    // when the keychain fails.
    QString read(const QString &name);
    // Throws AppError when the secret cannot be stored.
    void write(const QString &name, const QString &secret);

private:
    CredentialStore() = default;
    enum class Backend { Unknown, Keychain, File };

    std::optional<QString> readKeychain(const QString &name);
    void writeKeychain(const QString &name, const QString &secret);
    void forgetInFile(const QString &name);
    QString filePath() const;
    QHash<QString, QString> readFile() const;
    void writeFile(const QHash<QString, QString> &secrets) const;
    void store(const QString &name, const QString &secret);

    QMutex _mutex;
    Backend _backend = Backend::Unknown;
    QHash<QString, QString> _cache;
};
