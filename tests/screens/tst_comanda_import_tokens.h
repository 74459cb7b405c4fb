#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

// Comanda QR codes as the ordering service makes them, signed with the key the test's
// installation file gives the program.
namespace comandatokens {

inline const QByteArray key = QByteArrayLiteral("clave-de-prueba-de-las-comandas-qr");

// Gives the program an installation file with `key` as COMANDA_QR_KEY. Call it in
// initTestCase, before anything reads the installation.
inline void useInstallationKey(const QTemporaryDir &dir) {
    const QString path = dir.filePath(QStringLiteral("installation.env"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("COMANDA_QR_KEY=" + key + '\n');
    file.close();
    qputenv("RESTAURANTE_INSTALLATION_FILE", path.toLocal8Bit());
}

inline QByteArray base64url(const QByteArray &bytes) {
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// A token of `claims` under the header of `alg`, signed with HMAC-SHA256 under `secret`
// ("none": no signature).
inline QString token(const QJsonObject &claims, const QByteArray &secret = key,
                     const QString &alg = QStringLiteral("HS256")) {
    const QByteArray header =
        QJsonDocument(QJsonObject{{"alg", alg}, {"typ", "JWT"}}).toJson(QJsonDocument::Compact);
    const QByteArray text =
        base64url(header) + '.' + base64url(QJsonDocument(claims).toJson(QJsonDocument::Compact));
    QByteArray signature;
    if (alg != QLatin1String("none")) {
        unsigned char mac[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        HMAC(EVP_sha256(), secret.constData(), int(secret.size()),
             reinterpret_cast<const unsigned char *>(text.constData()), size_t(text.size()), mac,
             &length);
        signature = QByteArray(reinterpret_cast<const char *>(mac), int(length));
    }
    return QString::fromLatin1(text + '.' + base64url(signature));
}

inline QJsonObject item(const QString &codart, const QJsonValue &cantidad,
                        const QJsonValue &nota = QString()) {
    QJsonObject entries{{"codart", codart}, {"cantidad", cantidad}};
    if (!nota.isUndefined())
        entries.insert(QStringLiteral("nota"), nota);
    return entries;
}

// The claims of an order of `items` that expires in an hour.
inline QJsonObject order(const QJsonArray &items,
                         qint64 exp = QDateTime::currentSecsSinceEpoch() + 3600) {
    return {{"data", QJsonObject{{"items", items}}}, {"exp", exp}};
}

// `text` as a QR code, black on white with its quiet zone, as a camera or a file shows it.
inline QImage qrImage(const QString &text) {
    const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                        .setMargin(8)
                                        .encode(text.toStdString(), 480, 480);
    QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < matrix.width(); ++x)
            line[x] = matrix.get(x, y) ? 0 : 255;
    }
    return image;
}

} // namespace comandatokens
