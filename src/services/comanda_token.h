#pragma once

#include "core/app_error.h"

#include <QJsonObject>

// Check of the signed token that a customer's comanda QR code carries: a compact JWT (header,
// payload and signature in base64url, joined by ".") signed with HMAC under a key shared with
// the ordering service that issues the codes.
namespace comandatoken {

// A token that does not pass the check. Its message is the short reason the import screens
// show: "expired", "not a jwt", "invalid header", "unknown algorithm", "invalid signature",
// "jwt not active", or what made the token unreadable (a token over 8 KiB is not read at all).
class TokenError : public AppError {
public:
    static inline const QString expired = QStringLiteral("expired");

    using AppError::AppError;
    bool isExpired() const { return message() == expired; }

    void raise() const override { throw *this; }
    TokenError *clone() const override { return new TokenError(*this); }
};

// The payload of `token` when it is signed with the installation's shared key
// (COMANDA_QR_KEY) and its "exp" and "nbf" admit the device clock, give or take a minute of
// skew between the device and the ordering service. Throws TokenError for a
// token that fails the check and AppError when the installation has no key.
QJsonObject verify(const QString &token);

// The same against `key` (the HMAC key bytes) and `now` in seconds since 1970-01-01 UTC.
QJsonObject verify(const QString &token, const QByteArray &key, double now);

} // namespace comandatoken
