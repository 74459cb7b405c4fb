#include "services/comanda_token.h"

#include "core/installation_settings.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <optional>

namespace comandatoken {
namespace {

constexpr auto base64url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
// A QR code holds under 3 KB: a longer token is no code's and is refused unread.
constexpr qsizetype maxTokenBytes = 8 * 1024;
// The device's clock and the ordering service's may disagree by this much: a code made a
// moment ago or expiring this instant still reads.
constexpr double clockLeewaySeconds = 60;

// Accepts only the form JWTs use: unpadded base64url in its one canonical spelling, so no
// stray characters, padding or leftover bits slip through.
QByteArray decodePart(const QByteArray &part, const QString &where) {
    const QByteArray::FromBase64Result result =
        QByteArray::fromBase64Encoding(part, base64url | QByteArray::AbortOnBase64DecodingErrors);
    if (!result || result.decoded.toBase64(base64url) != part)
        throw TokenError(QStringLiteral("base64url no válido en ") + where);
    return result.decoded;
}

// Any JSON value, not only the objects and arrays QJsonDocument takes at the top level: a
// header that is valid JSON but no object is "invalid header", not unreadable.
QJsonValue parseJson(const QByteArray &json, const QString &where) {
    QJsonParseError error;
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + json + ']', &error);
    if (error.error != QJsonParseError::NoError || wrapped.array().size() != 1)
        throw TokenError(QStringLiteral("JSON no válido en ") + where);
    return wrapped.array().first();
}

const EVP_MD *hmacDigest(const QJsonValue &alg) {
    if (alg == QLatin1String("HS256"))
        return EVP_sha256();
    if (alg == QLatin1String("HS384"))
        return EVP_sha384();
    if (alg == QLatin1String("HS512"))
        return EVP_sha512();
    return nullptr;
}

void checkSignature(const EVP_MD *digest, const QByteArray &key, const QByteArray &signedText,
                    const QByteArray &signature) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macLength = 0;
    if (!HMAC(digest, key.constData(), int(key.size()),
              reinterpret_cast<const unsigned char *>(signedText.constData()),
              size_t(signedText.size()), mac, &macLength))
        throw AppError(QStringLiteral("No se pudo calcular la firma del código QR."));
    if (signature.size() != qsizetype(macLength) ||
        CRYPTO_memcmp(mac, signature.constData(), macLength) != 0)
        throw TokenError(QStringLiteral("invalid signature"));
}

// A registered time claim in seconds since 1970, when present.
std::optional<double> timeClaim(const QJsonObject &claims, const QString &name) {
    const QJsonValue value = claims.value(name);
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isDouble())
        throw TokenError(QStringLiteral("\"%1\" no es un número").arg(name));
    return value.toDouble();
}

} // namespace

QJsonObject verify(const QString &token) {
    return verify(token, InstallationSettings::current().comandaQrKey,
                  double(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
}

QJsonObject verify(const QString &token, const QByteArray &key, double now) {
    // Anyone could sign with an empty key: refuse rather than accept forged codes.
    if (key.isEmpty())
        throw AppError(QStringLiteral(
            "No se ha configurado la clave de los códigos QR de comanda (COMANDA_QR_KEY)."));

    const QByteArray text = token.toUtf8();
    if (text.size() > maxTokenBytes)
        throw TokenError(QStringLiteral("el token supera los 8 KiB"));
    const QList<QByteArray> parts = text.split('.');
    if (parts.size() != 3)
        throw TokenError(QStringLiteral("el token no tiene tres partes separadas por \".\""));

    const QJsonValue header = parseJson(decodePart(parts[0], QStringLiteral("la cabecera")),
                                        QStringLiteral("la cabecera"));
    if (!header.isObject())
        throw TokenError(QStringLiteral("invalid header"));
    if (header[u"typ"] != QLatin1String("JWT"))
        throw TokenError(QStringLiteral("not a jwt"));
    const EVP_MD *digest = hmacDigest(header[u"alg"]);
    if (!digest)
        throw TokenError(QStringLiteral("unknown algorithm"));

    const QByteArray signedText = text.first(parts[0].size() + 1 + parts[1].size());
    checkSignature(digest, key, signedText, decodePart(parts[2], QStringLiteral("la firma")));

    const QJsonValue payload = parseJson(decodePart(parts[1], QStringLiteral("el contenido")),
                                         QStringLiteral("el contenido"));
    if (!payload.isObject())
        throw TokenError(QStringLiteral("el contenido no es un objeto JSON"));
    const QJsonObject claims = payload.toObject();
    if (const auto exp = timeClaim(claims, QStringLiteral("exp"));
        exp && *exp + clockLeewaySeconds < now)
        throw TokenError(TokenError::expired);
    if (const auto nbf = timeClaim(claims, QStringLiteral("nbf"));
        nbf && *nbf - clockLeewaySeconds > now)
        throw TokenError(QStringLiteral("jwt not active"));
    return claims;
}

} // namespace comandatoken
