/*
 * Fetches the database server's certificate without logging in. It connects on its own socket,
 * reads the greeting, sends an SSL request and completes a TLS handshake. It then compares the
 * certificate's SHA-256 with the configured fingerprint and returns its SHA-1 in hex. Protocol and
 * handshake failures go through failTls.
 */
#include "db/server_certificate.h"

#include "core/app_error.h"

#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslSocket>
#include <QtEndian>
#include <errmsg.h>

namespace {

// Capability bits sent in the SSL request; clientSsl is also the bit looked for in the server's
// greeting.
constexpr quint32 clientProtocol41 = 0x200;
constexpr quint32 clientSsl = 0x800;
constexpr quint32 clientSecureConnection = 0x8000;
constexpr int packetHeaderSize = 4;

// Colons and whitespace are removed first, so colon-separated and spaced forms are both accepted;
// what remains must be exactly 64 hex digits, which is 32 bytes.
QByteArray expectedSha256(const QString &fingerprint) {
    QString hex = fingerprint;
    hex.remove(QRegularExpression(QStringLiteral("[:\\s]")));
    if (!QRegularExpression(QStringLiteral("^[0-9A-Fa-f]{64}$")).match(hex).hasMatch())
        throw AppError(QStringLiteral("DB_TLS_FINGERPRINT no es una huella SHA-256 válida "
                                      "(64 cifras hexadecimales)."));
    return QByteArray::fromHex(hex.toLatin1());
}

// Payload of the next protocol packet (3 bytes length, 1 byte sequence number, payload).
QByteArray readPacket(QSslSocket &socket, int timeoutMs, quint8 &sequence) {
    const auto waitFor = [&](qint64 size) {
        while (socket.bytesAvailable() < size) {
            if (!socket.waitForReadyRead(timeoutMs))
                failTls(QStringLiteral("el servidor no envió su saludo: ") + socket.errorString());
        }
    };
    waitFor(packetHeaderSize);
    const QByteArray header = socket.read(packetHeaderSize);
    // The length is the low three bytes of the header read little-endian; the fourth byte is the
    // sequence number, kept so the request can carry the next one.
    const qint64 length = qFromLittleEndian<quint32>(header.constData()) & 0xffffff;
    sequence = quint8(header[3]);
    waitFor(length);
    return socket.read(length);
}

// Capability flags of the server's greeting; an error packet instead becomes the server's error.
quint32 serverCapabilities(const QByteArray &greeting) {
    // The code follows the marker as two little-endian bytes, then comes an optional '#' with a
    // five-character SQL state, then the message.
    if (greeting.startsWith('\xff') && greeting.size() >= 3) {
        QByteArray message = greeting.mid(3);
        if (message.startsWith('#'))
            message = message.mid(6); // '#' and the SQL state
        throw AppError(QString::fromUtf8(message),
                       qFromLittleEndian<quint16>(greeting.constData() + 1));
    }
    const qsizetype versionEnd = greeting.indexOf('\0', 1);
    // After the version: thread id (4), first part of the scramble (8), a filler (1).
    const qsizetype flags = versionEnd + 1 + 4 + 8 + 1;
    // With a six-character version the terminator is at index 7, so flags = 7 + 1 + 4 + 8 + 1 = 21
    // and the greeting needs at least 23 bytes; only the lower 16 capability bits are read.
    if (!greeting.startsWith('\x0a') || versionEnd < 0 || greeting.size() < flags + 2)
        failTls(QStringLiteral("el saludo del servidor no es válido"));
    return qFromLittleEndian<quint16>(greeting.constData() + flags);
}

QByteArray sslRequest(quint8 sequence, int maxPacketSize, int collationId) {
    QByteArray packet(packetHeaderSize + 32, '\0');
    char *data = packet.data();
    qToLittleEndian<quint32>(32, data); // the high byte is overwritten by the sequence number
    data[3] = char(sequence);
    qToLittleEndian<quint32>(clientProtocol41 | clientSsl | clientSecureConnection, data + 4);
    qToLittleEndian<quint32>(quint32(maxPacketSize), data + 8);
    data[12] = char(collationId);
    return packet;
}

} // namespace

void failTls(const QString &detail) {
    throw AppError(
        QStringLiteral(
            "No se pudo establecer una conexión cifrada y verificada con el servidor (") +
            detail + QLatin1Char(')'),
        CR_SSL_CONNECTION_ERROR);
}

QByteArray sha1OfPinnedCertificate(const ConnectionSettings &settings) {
    const QByteArray expected = expectedSha256(settings.tlsFingerprint);
    const int timeoutMs = int(std::chrono::milliseconds(settings.timeout).count());
    QSslSocket socket;
    socket.connectToHost(settings.host, quint16(settings.port));
    if (!socket.waitForConnected(timeoutMs))
        throw AppError(socket.errorString(), CR_CONNECTION_ERROR); // as the library reports it

    quint8 sequence = 0;
    if (!(serverCapabilities(readPacket(socket, timeoutMs, sequence)) & clientSsl))
        failTls(QStringLiteral("el servidor no ofrece TLS"));
    // The request goes out in clear, numbered one after the greeting, and the TLS handshake
    // follows on the same socket.
    socket.write(sslRequest(quint8(sequence + 1), settings.maxPacketSize, settings.collationId));
    // The certificate is judged by its fingerprint below, not by an authority.
    socket.setPeerVerifyMode(QSslSocket::VerifyNone);
    socket.startClientEncryption();
    if (!socket.waitForEncrypted(timeoutMs))
        failTls(socket.errorString());
    const QSslCertificate certificate = socket.peerCertificate();
    // Nothing beyond the SSL request is sent: the connection is dropped as soon as the certificate
    // is in hand.
    socket.abort();
    if (certificate.digest(QCryptographicHash::Sha256) != expected)
        failTls(QStringLiteral("la huella del certificado del servidor no coincide con "
                               "DB_TLS_FINGERPRINT"));
    return certificate.digest(QCryptographicHash::Sha1).toHex();
}
