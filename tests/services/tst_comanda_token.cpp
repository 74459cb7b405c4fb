/*
 * Tests comandatoken::verify, which checks an HMAC-signed JWT against a key and a clock and either
 * returns its payload object or throws TokenError. The anonymous-namespace helpers build tokens by
 * hand: a header naming alg and typ, a payload holding an order under "data" plus optional claims,
 * unpadded base64url parts and an OpenSSL HMAC over them, so each row can break exactly one part.
 * The verifies and refuses rows call verify with the fixed key and the fixed time `now`, and
 * expect a result or an exact refusal message. emptyKeyIsRefused expects an AppError rather than a
 * TokenError. initTestCase must run first: installationKeyAndClock calls verify with only a token
 * and expects it to use the installation file that initTestCase writes and the device's current
 * time.
 */
#include "services/comanda_token.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <openssl/evp.h>
#include <openssl/hmac.h>

using comandatoken::TokenError;

namespace {

// Fixed clock for the rows that pass it to verify; exp and nbf below are set against it, e.g.
// 1749999940 is 60 s before it and 1750000061 is 61 s after it.
constexpr double now = 1'750'000'000;
// Default signing secret for every helper and the key given to verify in verifies and refuses, so
// any token signed with other bytes must fail.
const QByteArray key = QByteArrayLiteral("kiosco-2024");
// Holds non-ASCII letters so its UTF-8 and Latin-1 bytes differ, which the "key as Latin-1 bytes"
// row relies on.
const QString installationKey = QStringLiteral("clave-ñandú");

// JSON written with single quotes, for legible literals.
QByteArray json(QByteArray text) {
    // Swaps every single quote for a double quote, so no literal passed here can hold an
    // apostrophe inside a value; e.g. {'a':'b'} becomes {"a":"b"}.
    return text.replace('\'', '"');
}

QByteArray header(const char *alg) {
    // e.g. header("HS256") gives {"alg":"HS256","typ":"JWT"}; alg is pasted in raw, so "none" or
    // "hs256" reach verify unchanged.
    return json("{'alg':'") + alg + json("','typ':'JWT'}");
}

// A signed payload: the order under "data" and `claims`.
QByteArray payload(const QByteArray &claims = {}) {
    // Two items, the second without a nota; the outer object is left open so claims can follow as
    // further members.
    QByteArray text = json("{'data':{'items':[{'codart':'A1','cantidad':2,'nota':'sin hielo'},"
                           "{'codart':'B7','cantidad':1}]}");
    // Without claims no comma is added, which would otherwise leave the JSON invalid.
    if (!claims.isEmpty())
        text += ',' + json(claims);
    return text + '}';
}

QByteArray base64url(const QByteArray &bytes) {
    // The URL-safe alphabet with no "=" padding, the form JWT parts use; the refusal rows below
    // depend on verify rejecting the other forms.
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// One-shot HMAC: `digest` selects SHA-256, SHA-384 or SHA-512, the buffer fits the largest digest,
// and `length` receives the size actually written (32, 48 or 64 bytes).
QByteArray hmac(const EVP_MD *digest, const QByteArray &secret, const QByteArray &text) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(digest, secret.constData(), int(secret.size()),
         reinterpret_cast<const unsigned char *>(text.constData()), size_t(text.size()), mac,
         &length);
    return QByteArray(reinterpret_cast<const char *>(mac), length);
}

// The bytes a JWT signature covers: encoded header, a dot, encoded payload.
QByteArray signingInput(const QByteArray &header, const QByteArray &payload) {
    return base64url(header) + '.' + base64url(payload);
}

// The token of `header` and `payload` with `signature` as its third part.
QString token(const QByteArray &header, const QByteArray &payload, const QByteArray &signature) {
    // The signature is passed raw and encoded here, so rows can cut or empty it first; base64url
    // output is ASCII, so Latin-1 conversion is exact.
    return QString::fromLatin1(signingInput(header, payload) + '.' + base64url(signature));
}

QString signedToken(const QByteArray &header, const QByteArray &payload,
                    const EVP_MD *digest = EVP_sha256(), const QByteArray &secret = key) {
    // Signs the same signing input it embeds, so the result is genuine unless the digest disagrees
    // with the header's alg or the secret differs from the key given to verify.
    return token(header, payload, hmac(digest, secret, signingInput(header, payload)));
}

// A claim that pads the HS256 token of payload(claim) to `length` bytes, or just past them when
// no filler lands on it exactly (and the row at the limit then fails).
QByteArray paddingClaim(qsizetype length) {
    // Starts with no claim and adds one 'x' per round, rebuilding the claim and re-signing until
    // the token reaches `length`; adding one byte lengthens an unpadded base64 part by one or two
    // characters, which is how a length can be skipped.
    QByteArray claim;
    for (QByteArray filler; signedToken(header("HS256"), payload(claim)).size() < length;
         filler += 'x')
        claim = json("'relleno':'") + filler + '"';
    return claim;
}

} // namespace

// Qt Test runs initTestCase first, then each test slot once per row of its _data slot;
// installationDir is a member, so the file it holds outlives every test.
class TestComandaToken : public QObject {
    Q_OBJECT

    QTemporaryDir installationDir;

private slots:
    void initTestCase() {
        // Fails the whole run if the temporary directory could not be created.
        QVERIFY(installationDir.isValid());
        const QString path = installationDir.filePath(QStringLiteral("installation.env"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One KEY=value line, with the key written as UTF-8.
        file.write("COMANDA_QR_KEY=" + installationKey.toUtf8() + '\n');
        file.close();
        // The installationKeyAndClock rows expect verify called without a key to take
        // COMANDA_QR_KEY from this file.
        qputenv("RESTAURANTE_INSTALLATION_FILE", path.toLocal8Bit());
    }

    void verifies_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QByteArray>("payload");
        // Each algorithm row signs with the digest its header names.
        QTest::newRow("HS256") << signedToken(header("HS256"), payload(), EVP_sha256())
                               << payload();
        QTest::newRow("HS384") << signedToken(header("HS384"), payload(), EVP_sha384())
                               << payload();
        QTest::newRow("HS512") << signedToken(header("HS512"), payload(), EVP_sha512())
                               << payload();
        // iat lies in the future and aud and iss are arbitrary, yet the token verifies: these
        // claims are not checked.
        QTest::newRow("other claims unchecked")
            << signedToken(header("HS256"), payload("'iat':1900000000,'aud':'otro','iss':'x'"))
            << payload("'iat':1900000000,'aud':'otro','iss':'x'");
        // A minute of skew between the device's clock and the ordering service's is allowed.
        QTest::newRow("expired a minute ago")
            << signedToken(header("HS256"), payload("'exp':1749999940"))
            << payload("'exp':1749999940");
        // nbf is 60 s after now, within the minute of skew; one second more is refused by "active
        // past the leeway".
        QTest::newRow("active in a minute")
            << signedToken(header("HS256"), payload("'nbf':1750000060"))
            << payload("'nbf':1750000060");
        // Both bounds present: nbf 1000 s before now and exp 1 s after it.
        QTest::newRow("between nbf and exp")
            << signedToken(header("HS384"), payload("'nbf':1749999000,'exp':1750000001"),
                           EVP_sha384())
            << payload("'nbf':1749999000,'exp':1750000001");
        // 8192 characters is still accepted; the "8 KiB and a byte" row shows 8193 is not.
        QTest::newRow("8 KiB") << signedToken(header("HS256"), payload(paddingClaim(8192)))
                               << payload(paddingClaim(8192));
    }

    void verifies() {
        QFETCH(QString, token);
        QFETCH(QByteArray, payload);
        // The whole payload object is expected back, claims included, not only "data".
        QCOMPARE(comandatoken::verify(token, key, now), QJsonDocument::fromJson(payload).object());
    }

    void refuses_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("reason");

        // A valid token, used as the base for the signature and part-count rows.
        const QString genuine = signedToken(header("HS256"), payload());
        const QString invalidSignature = QStringLiteral("invalid signature");
        QTest::newRow("wrong key")
            << signedToken(header("HS256"), payload(), EVP_sha256(), "kiosco-2025")
            << invalidSignature;
        // The signature covers the unchanged payload while the token carries one with an extra
        // member.
        QTest::newRow("payload changed")
            << token(header("HS256"), payload("'extra':1"),
                     hmac(EVP_sha256(), key, signingInput(header("HS256"), payload())))
            << invalidSignature;
        // The MAC is HS256 while the header says HS512, so verify must take its digest from the
        // header and not accept a MAC of another algorithm.
        QTest::newRow("HS512 header, HS256 signature")
            << token(header("HS512"), payload(),
                     hmac(EVP_sha256(), key, signingInput(header("HS512"), payload())))
            << invalidSignature;
        // Drops the last byte of the raw MAC before encoding, so the part still decodes but is one
        // byte short.
        QTest::newRow("signature cut short")
            << token(header("HS256"), payload(),
                     hmac(EVP_sha256(), key, signingInput(header("HS256"), payload())).chopped(1))
            << invalidSignature;
        // An empty signature still leaves three parts, so the refusal comes from the signature
        // check.
        QTest::newRow("signature empty")
            << token(header("HS256"), payload(), {}) << invalidSignature;

        const QString unknownAlgorithm = QStringLiteral("unknown algorithm");
        // An unsigned "none" token is refused by name, not accepted without a signature.
        QTest::newRow("alg none") << token(header("none"), payload(), {}) << unknownAlgorithm;
        QTest::newRow("alg RS256") << signedToken(header("RS256"), payload()) << unknownAlgorithm;
        // The algorithm name is compared case-sensitively.
        QTest::newRow("alg lower case")
            << signedToken(header("hs256"), payload()) << unknownAlgorithm;
        QTest::newRow("alg missing")
            << signedToken(json("{'typ':'JWT'}"), payload()) << unknownAlgorithm;

        // typ is required and must be exactly "JWT", as the lower-case row shows.
        QTest::newRow("typ missing")
            << signedToken(json("{'alg':'HS256'}"), payload()) << QStringLiteral("not a jwt");
        QTest::newRow("typ lower case")
            << signedToken(json("{'alg':'HS256','typ':'jwt'}"), payload())
            << QStringLiteral("not a jwt");
        // The header must decode to a JSON object; an array or a bare string is refused.
        QTest::newRow("header is an array")
            << signedToken(json("[{'alg':'HS256','typ':'JWT'}]"), payload())
            << QStringLiteral("invalid header");
        QTest::newRow("header is a string")
            << signedToken(json("'JWT'"), payload()) << QStringLiteral("invalid header");

        // exp 61 s before now exceeds the minute of leeway; refuses() also expects isExpired()
        // true for this message only.
        QTest::newRow("expired past the leeway")
            << signedToken(header("HS256"), payload("'exp':1749999939")) << TokenError::expired;
        // 1749999939.5 is 60.5 s before now, so exp is not rounded up to the next whole second.
        QTest::newRow("expired a fraction past the leeway")
            << signedToken(header("HS512"), payload("'exp':1749999939.5"), EVP_sha512())
            << TokenError::expired;
        QTest::newRow("active past the leeway")
            << signedToken(header("HS256"), payload("'nbf':1750000061"))
            << QStringLiteral("jwt not active");
        // A number written as text is not taken as exp.
        QTest::newRow("exp as text") << signedToken(header("HS256"), payload("'exp':'1750000001'"))
                                     << QStringLiteral("\"exp\" no es un número");

        const QString badHeader64 = QStringLiteral("base64url no válido en la cabecera");
        // The characters + and / are outside the base64url alphabet, so the header part fails to
        // decode.
        QTest::newRow("standard base64 alphabet")
            << QStringLiteral("eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9+/.e30.AAAA") << badHeader64;
        // Encoded without OmitTrailingEquals, so the "=" padding stays in the header part.
        QTest::newRow("padded base64") // 28 bytes of header: one "=" of padding
            << QString::fromLatin1((header("HS256") + ' ').toBase64(QByteArray::Base64UrlEncoding) +
                                   ".e30.AAAA")
            << badHeader64;
        // One extra character leaves a length that is 1 modulo 4, which no byte count encodes to.
        QTest::newRow("impossible base64 length")
            << QString::fromLatin1(base64url(header("HS256")) + "A.e30.AAAA") << badHeader64;
        // The '*' lands in the third part, so only the signature fails to decode.
        QTest::newRow("bad base64 in signature")
            << genuine + u'*' << QStringLiteral("base64url no válido en la firma");
        // The payload part holds a '*', yet it is signed with the key, so the only fault left is
        // the payload's encoding.
        const QByteArray badPayload64 = base64url(header("HS256")) + ".e30*";
        QTest::newRow("bad base64 in payload, signed")
            << QString::fromLatin1(badPayload64 + '.' +
                                   base64url(hmac(EVP_sha256(), key, badPayload64)))
            << QStringLiteral("base64url no válido en el contenido");
        QTest::newRow("bad JSON header")
            << signedToken(json("{'alg':'HS256','typ':'JWT'"), payload())
            << QStringLiteral("JSON no válido en la cabecera");
        // Trailing text after the header object makes it invalid rather than being ignored.
        QTest::newRow("two JSON values in header")
            << signedToken(json("{'alg':'HS256','typ':'JWT'}, {}"), payload())
            << QStringLiteral("JSON no válido en la cabecera");
        // Signed correctly, so the reported fault is the payload JSON and not the signature.
        QTest::newRow("bad JSON payload, signed")
            << signedToken(header("HS256"), json("{'data':"))
            << QStringLiteral("JSON no válido en el contenido");
        // The payload must be an object; a signed array is refused.
        QTest::newRow("payload is an array, signed")
            << signedToken(header("HS256"), "[1]")
            << QStringLiteral("el contenido no es un objeto JSON");

        const QString notThreeParts =
            QStringLiteral("el token no tiene tres partes separadas por \".\"");
        QTest::newRow("empty") << QString() << notThreeParts;
        // Everything before the last dot: header and payload with no signature part.
        QTest::newRow("two parts") << genuine.left(genuine.lastIndexOf(u'.')) << notThreeParts;
        QTest::newRow("four parts") << genuine + QStringLiteral(".AAAA") << notThreeParts;
        // A text with one dot gives two parts.
        QTest::newRow("not a token") << QStringLiteral("https://example.com/menu") << notThreeParts;

        // Refused before it is read, even when genuine.
        const QString tooLong = QStringLiteral("el token supera los 8 KiB");
        // The token is genuinely signed, yet its length alone refuses it.
        QTest::newRow("8 KiB and a byte")
            << signedToken(header("HS256"), payload(paddingClaim(8193))) << tooLong;
        // 4097 characters but 8194 bytes in UTF-8, so the limit counts UTF-8 bytes, not
        // characters.
        QTest::newRow("over 8 KiB as UTF-8") << QString(4097, u'ñ') << tooLong;
    }

    void refuses() {
        QFETCH(QString, token);
        QFETCH(QString, reason);
        try {
            // The returned payload is ignored; reaching the next line means verify did not throw.
            comandatoken::verify(token, key, now);
            QFAIL("the token verified");
        } catch (const TokenError &error) {
            QCOMPARE(error.message(), reason);
            // Only the expired message may report isExpired().
            QCOMPARE(error.isExpired(), reason == TokenError::expired);
        }
    }

    // Without a key anyone could sign: the check refuses, and not as a token error.
    void emptyKeyIsRefused() {
        // Signed with an empty secret, so an empty key would match if verify accepted it.
        const QString signedWithNothing = signedToken(header("HS256"), payload(), EVP_sha256(), {});
        try {
            comandatoken::verify(signedWithNothing, {}, now);
            QFAIL("verified with an empty key");
        } catch (const TokenError &) {
            // A TokenError here would report a missing configuration as a bad token.
            QFAIL("reported as a token error");
        } catch (const AppError &error) {
            // The message names the COMANDA_QR_KEY setting that must be configured.
            QCOMPARE(error.message(), QStringLiteral("No se ha configurado la clave de los códigos "
                                                     "QR de comanda (COMANDA_QR_KEY)."));
        }
    }

    // The installation's key, as UTF-8 bytes, and the device clock.
    void installationKeyAndClock_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("reason"); // empty: the token verifies
        const QByteArray utf8Key = installationKey.toUtf8();
        // The real clock, with an hour's margin, far beyond the minute of leeway, so the rows hold
        // whenever the test runs.
        const QByteArray inAnHour = QByteArray::number(QDateTime::currentSecsSinceEpoch() + 3600);
        const QByteArray anHourAgo = QByteArray::number(QDateTime::currentSecsSinceEpoch() - 3600);
        // Signed with the UTF-8 bytes of the key written by initTestCase.
        QTest::newRow("valid") << signedToken(header("HS256"), payload("'exp':" + inAnHour),
                                              EVP_sha256(), utf8Key)
                               << QString();
        QTest::newRow("expired an hour ago")
            << signedToken(header("HS256"), payload("'exp':" + anHourAgo), EVP_sha256(), utf8Key)
            << TokenError::expired;
        QTest::newRow("active in an hour")
            << signedToken(header("HS256"), payload("'nbf':" + inAnHour), EVP_sha256(), utf8Key)
            << QStringLiteral("jwt not active");
        // The Latin-1 bytes of ñ and ú differ from their UTF-8 bytes, so the key must be read as
        // UTF-8.
        QTest::newRow("key as Latin-1 bytes")
            << signedToken(header("HS256"), payload(), EVP_sha256(), installationKey.toLatin1())
            << QStringLiteral("invalid signature");
        // Signed with the test's default key, which is not the installation's.
        QTest::newRow("another key")
            << signedToken(header("HS256"), payload()) << QStringLiteral("invalid signature");
    }

    void installationKeyAndClock() {
        QFETCH(QString, token);
        QFETCH(QString, reason);
        try {
            // The one-argument call, expected to use the installation file and the current time.
            comandatoken::verify(token);
            // An empty reason means the row expects success; otherwise the test fails naming the
            // expected refusal.
            QVERIFY2(reason.isEmpty(), qPrintable(QStringLiteral("verified, expected ") + reason));
        } catch (const TokenError &error) {
            // A throw on a row that expected success fails here, since the message never equals an
            // empty reason.
            QCOMPARE(error.message(), reason);
        }
    }
};

// Runs the tests under a QCoreApplication with no GUI; the .moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_GUILESS_MAIN(TestComandaToken)
#include "tst_comanda_token.moc"
