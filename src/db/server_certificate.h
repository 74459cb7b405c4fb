#pragma once

#include "db/connection_settings.h"

#include <QByteArray>

// The failure (CR_SSL_CONNECTION_ERROR) of a connection that had to be encrypted and verified,
// `detail` saying why.
[[noreturn]] void failTls(const QString &detail);

// Connector/C 3.3 (Debian 12) pins server certificates by their SHA-1 only. This asks the
// server of `settings` for its certificate (a TLS handshake, no login), checks it against the
// SHA-256 of settings.tlsFingerprint and returns the SHA-1 of that very certificate in hex, for
// the library to pin: a server presenting any other certificate is then refused before the
// login is sent. Throws AppError when the server cannot be reached, offers no TLS or presents
// another certificate.
QByteArray sha1OfPinnedCertificate(const ConnectionSettings &settings);
