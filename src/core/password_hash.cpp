/*
 * Hashes and verifies passwords with libsodium. The library is initialized once on first use, and
 * failures become AppError when hashing or false when verifying.
 */
#include "core/password_hash.h"

#include "core/app_error.h"

#include <sodium.h>

namespace passwordhash {
namespace {
void initialize()
{
    // sodium_init runs once; a failure is remembered, and every later call throws.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw AppError(QStringLiteral("No se pudo iniciar libsodium"));
}
} // namespace

QString hash(const QString &password)
{
    initialize();
    const QByteArray utf8 = password.toUtf8();
    // crypto_pwhash_STRBYTES includes the terminating zero, and the hash text is ASCII, so
    // fromLatin1 reads it unchanged.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw AppError(QStringLiteral("Memoria insuficiente para calcular el hash"));
    return QString::fromLatin1(out);
}

bool verify(const QString &storedHash, const QString &password)
{
    initialize();
    const QByteArray hashText = storedHash.toLatin1();
    // The stored text plus its terminator must fit in crypto_pwhash_STRBYTES. Empty or longer
    // texts are rejected before libsodium reads them.
    if (hashText.isEmpty() || hashText.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(hashText.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

} // namespace passwordhash
