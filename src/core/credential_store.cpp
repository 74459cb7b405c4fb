/*
 * Keeps named secrets in a mutex-guarded cache, backed either by the system keychain or by a JSON
 * file in the preference directory. read and write take the mutex; store and the keychain and file
 * helpers assume it is already held. The first keychain read fixes the backend: a clean answer or
 * a missing entry chooses the keychain, and a no-backend answer chooses the file. Any later
 * keychain failure throws AppError. Keychain jobs report through a signal, so runJob waits for
 * each one on a local event loop.
 */
#include "core/credential_store.h"

#include "core/app_error.h"
#include "core/diagnostics.h"
#include "core/preference_store.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <qt6keychain/keychain.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {
constexpr auto serviceName = "restaurante";
constexpr auto fallbackFileName = "credentials.json";

// Runs a keychain job to completion on the calling thread.
void runJob(QKeychain::Job &job) {
    // The job lives on the caller's stack, so it must not delete itself once finished.
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    // Returns only after finished has quit the loop, so the caller can read the job's error and
    // data straight away.
    loop.exec();
}

// What the first keychain access of a process answers when there is no keychain at all (on
// Linux without a session bus it is OtherError). A keychain that denies access does exist.
bool meansNoKeychain(QKeychain::Error error) {
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented ||
           error == QKeychain::OtherError;
}
} // namespace

CredentialStore &CredentialStore::instance() {
    // A function-local static, built on the first call; C++ makes that initialization thread-safe.
    static CredentialStore store;
    return store;
}

QString CredentialStore::read(const QString &name) {
    QMutexLocker lock(&_mutex);
    // A cached empty text means nothing is stored and is returned without asking the backend
    // again.
    if (const auto cached = _cache.constFind(name); cached != _cache.cend())
        return *cached;

    auto &preferences = PreferenceStore::instance();
    if (preferences.contains(name)) {
        // One-time move of a secret an earlier installation kept in the plain store; very old
        // ones stored an all-digit password as a number.
        const QString secret = preferences.getText(name).value_or(QString());
        // The secret is stored before the preference entry is removed, so if store throws, the old
        // copy survives for the next read.
        store(name, secret);
        preferences.remove(name);
        return secret;
    }

    QString secret;
    // This check and the next are not an if/else. With an Unknown backend, readKeychain may switch
    // it to File, and the file is then read in the same call.
    if (_backend != Backend::File) {
        if (const auto found = readKeychain(name))
            secret = *found;
    }
    if (_backend == Backend::File)
        secret = readFile().value(name);
    // An empty result is cached too, so a missing secret is looked up only once per process.
    _cache.insert(name, secret);
    return secret;
}

void CredentialStore::write(const QString &name, const QString &secret) {
    QMutexLocker lock(&_mutex);
    store(name, secret);
}

void CredentialStore::store(const QString &name, const QString &secret) {
    // With no backend chosen yet, a probe read fixes it (or throws) before anything is written.
    // The value it reads is ignored.
    if (_backend == Backend::Unknown)
        readKeychain(name); // decides the backend
    if (_backend == Backend::File) {
        QHash<QString, QString> secrets = readFile();
        secrets.insert(name, secret);
        writeFile(secrets);
    } else {
        writeKeychain(name, secret);
        // Runs only after writeKeychain succeeded; a failed write throws first, so the file entry
        // is kept.
        forgetInFile(name);
    }
    _cache.insert(name, secret);
}

std::optional<QString> CredentialStore::readKeychain(const QString &name) {
    QKeychain::ReadPasswordJob job(QString::fromLatin1(serviceName));
    job.setKey(name);
    runJob(job);
    // EntryNotFound still proves the keychain works.
    if (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound) {
        _backend = Backend::Keychain;
        return job.error() == QKeychain::NoError ? std::optional(job.textData()) : std::nullopt;
    }
    // Only the very first access may fall back. Once the keychain has answered, any error, and any
    // error that does not mean a missing keychain, reaches the throw below.
    if (_backend == Backend::Unknown && meansNoKeychain(job.error())) {
        _backend = Backend::File;
        diagnostics::line(
            QStringLiteral("⚠️ Almacén de credenciales del sistema no disponible (") +
            job.errorString() + QStringLiteral("). Se usa ") + filePath() +
            QStringLiteral(", legible solo por este usuario."));
        return std::nullopt;
    }
    throw AppError(QStringLiteral("No se pudo leer la credencial: ") + job.errorString());
}

void CredentialStore::writeKeychain(const QString &name, const QString &secret) {
    QKeychain::WritePasswordJob job(QString::fromLatin1(serviceName));
    job.setKey(name);
    job.setTextData(secret);
    runJob(job);
    if (job.error() != QKeychain::NoError)
        throw AppError(QStringLiteral("No se pudo guardar la credencial: ") + job.errorString());
}

// A secret that reached the keychain leaves the plain file an earlier fallback may have left.
void CredentialStore::forgetInFile(const QString &name) {
    // With no file there is nothing to forget, and no file is created.
    if (!QFile::exists(filePath()))
        return;
    QHash<QString, QString> secrets = readFile();
    // When nothing was removed and other secrets remain, the file is left as it is. An empty hash
    // (including an unreadable or invalid file) always leads to deleting the file.
    if (!secrets.remove(name) && !secrets.isEmpty())
        return;
    if (secrets.isEmpty())
        QFile::remove(filePath());
    else
        writeFile(secrets);
}

QString CredentialStore::filePath() const {
    return QDir(PreferenceStore::instance().directory())
        .filePath(QString::fromLatin1(fallbackFileName));
}

QHash<QString, QString> CredentialStore::readFile() const {
    QHash<QString, QString> secrets;
    QFile file(filePath());
    // A missing or unreadable file reads as no secrets.
    if (!file.open(QIODevice::ReadOnly))
        return secrets;
    // Invalid JSON gives an empty object, and values that are not strings become empty texts.
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = object.begin(); it != object.end(); ++it)
        secrets.insert(it.key(), it.value().toString());
    return secrets;
}

void CredentialStore::writeFile(const QHash<QString, QString> &secrets) const {
    QJsonObject object;
    for (auto it = secrets.cbegin(); it != secrets.cend(); ++it)
        object.insert(it.key(), *it);

    // Creates the profile directory on first use.
    QDir().mkpath(QFileInfo(filePath()).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file intact.
    QSaveFile file(filePath());
    bool ok = file.open(QIODevice::WriteOnly);
#ifdef Q_OS_UNIX
    // Restrict the temporary file before the secret is written into it.
    ok = ok && ::fchmod(file.handle(), S_IRUSR | S_IWUSR) == 0;
#endif
    ok = ok && file.write(QJsonDocument(object).toJson(QJsonDocument::Compact)) >= 0;
    // commit() is skipped when ok is false; an uncommitted QSaveFile discards its temporary file.
    if (!ok || !file.commit())
        throw AppError(QStringLiteral("No se pudo guardar la credencial: ") + file.errorString());
}
