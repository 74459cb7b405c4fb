// comandatoken::verify over scanned text: raw tokens, and tokens the target signs itself so
// the header, algorithm and payload checks behind the signature are reached too.
#include "fuzz_support.h"
#include "services/comanda_token.h"

#include <QJsonDocument>
#include <bit>
#include <fuzzer/FuzzedDataProvider.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace {

const QByteArray key = QByteArrayLiteral("clave-de-pruebas");
constexpr auto base64url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray sign(const EVP_MD *digest, const QByteArray &text) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(digest, key.constData(), int(key.size()),
         reinterpret_cast<const unsigned char *>(text.constData()), size_t(text.size()), mac,
         &length);
    return QByteArray(reinterpret_cast<const char *>(mac), int(length));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzedDataProvider input(data, size);
    const bool signs = input.ConsumeBool();
    // Any clock, NaN and infinities included.
    const double now = std::bit_cast<double>(input.ConsumeIntegral<uint64_t>());

    QByteArray token;
    QByteArray payload;
    if (signs) {
        const EVP_MD *const digests[] = {EVP_sha256(), EVP_sha384(), EVP_sha512()};
        const EVP_MD *digest = digests[input.ConsumeIntegralInRange(0, 2)];
        const QByteArray header = QByteArray::fromStdString(input.ConsumeRandomLengthString());
        payload = QByteArray::fromStdString(input.ConsumeRemainingBytesAsString());
        token = header.toBase64(base64url) + '.' + payload.toBase64(base64url);
        token += '.' + sign(digest, token).toBase64(base64url);
    } else {
        token = QByteArray::fromStdString(input.ConsumeRemainingBytesAsString());
    }

    try {
        const QJsonObject claims = comandatoken::verify(QString::fromUtf8(token), key, now);
        // A verified token yields the payload that was signed, nothing else.
        if (signs && claims != QJsonDocument::fromJson(payload).object())
            fuzzsupport::fail("the claims are not the signed payload");
    } catch (const comandatoken::TokenError &) {
    }
    return 0;
}
