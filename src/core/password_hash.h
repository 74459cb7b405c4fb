#pragma once

#include <QString>

// Salted, deliberately slow password hashes (libsodium's crypto_pwhash_str, Argon2id).
namespace passwordhash {

QString hash(const QString &password);
// Constant-time check of `password` against a stored hash; false for an empty or malformed hash.
// Slow by design (tens of milliseconds): call it off the user-interface thread.
bool verify(const QString &storedHash, const QString &password);

} // namespace passwordhash
