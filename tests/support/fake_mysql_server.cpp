/*
 * Serves fake MySQL logins on localhost: each connection gets a greeting, its first client packet
 * is answered with a request to log in again by _loginMethod, and the connection hangs up after
 * the client's reply. Without a certificate the greeting goes out in plain through the socket;
 * with one, the greeting and the client's TLS request go over the raw descriptor before the socket
 * takes over for server encryption. A per-connection step shared with the readyRead handler moves
 * from Login through Switched to Done. Every payload is appended to _received, and the answer to
 * the switch goes to _answerToSwitch, both shared by all connections.
 */
#include "support/fake_mysql_server.h"

#include <QSslKey>
#include <QSslSocket>
#include <QtEndian>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr quint32 clientLongPassword = 0x1;
constexpr quint32 clientConnectWithDb = 0x8;
constexpr quint32 clientProtocol41 = 0x200;
constexpr quint32 clientSsl = 0x800;
constexpr quint32 clientTransactions = 0x2000;
constexpr quint32 clientSecureConnection = 0x8000;
constexpr quint32 clientPluginAuth = 0x80000;
constexpr int sslRequestSize = 32;
const QByteArray scramble = "0123456789abcdefghij";

// Writes the length little-endian into four bytes and then overwrites the fourth with the
// sequence, so a 5-byte payload with sequence 2 gets the header 05 00 00 02.
QByteArray packet(quint8 sequence, const QByteArray &payload) {
    QByteArray header(4, '\0');
    qToLittleEndian<quint32>(quint32(payload.size()), header.data());
    header[3] = char(sequence);
    return header + payload;
}

// The capabilities are written in two halves, low 16 bits and high 16 bits, and the 20-byte
// scramble is split into its first 8 bytes and the remaining 12.
QByteArray greeting(bool tls) {
    const quint32 capabilities = clientLongPassword | clientConnectWithDb | clientProtocol41 |
                                 clientTransactions | clientSecureConnection | clientPluginAuth |
                                 (tls ? clientSsl : 0);
    QByteArray payload("\x0a"
                       "5.5.5-10.11.0-Fake");
    payload += '\0';
    payload += QByteArray("\x01\x00\x00\x00", 4); // connection id
    payload += scramble.left(8) + '\0';
    char flags[2];
    qToLittleEndian<quint16>(quint16(capabilities), flags);
    payload += QByteArray(flags, 2) + char(45) + QByteArray("\x02\x00", 2);
    qToLittleEndian<quint16>(quint16(capabilities >> 16), flags);
    // The length byte counts the scramble plus its terminating zero, 21 here.
    payload += QByteArray(flags, 2) + char(scramble.size() + 1) + QByteArray(10, '\0');
    payload += scramble.mid(8) + '\0';
    payload += QByteArray("mysql_native_password") + '\0';
    return packet(0, payload);
}

} // namespace

FakeMySqlServer::FakeMySqlServer(QByteArray loginMethod, std::optional<TestCertificate> certificate)
    : _loginMethod(std::move(loginMethod))
    , _certificate(std::move(certificate)) {
    if (!listen(QHostAddress::LocalHost))
        throw std::runtime_error("The fake MySQL server cannot listen");
}

void FakeMySqlServer::incomingConnection(qintptr descriptor) {
    const QByteArray hello = greeting(_certificate.has_value());
    auto *socket = new QSslSocket(this);
    if (_certificate) {
        // The client starts its TLS handshake right after asking for TLS, without waiting for
        // an answer. The request is read straight from the connection, so that the handshake
        // stays there for the TLS layer (a socket would read it ahead as plain data).
        QByteArray request(4 + sslRequestSize, '\0');
        // MSG_WAITALL blocks until the whole request, 4 header bytes plus 32, has arrived; a short
        // send, a short read or a request without clientSsl closes the descriptor and drops the
        // socket.
        if (::send(int(descriptor), hello.constData(), size_t(hello.size()), 0) != hello.size() ||
            ::recv(int(descriptor), request.data(), size_t(request.size()), MSG_WAITALL) !=
                request.size() ||
            !(qFromLittleEndian<quint32>(request.constData() + 4) & clientSsl)) {
            ::close(int(descriptor));
            delete socket;
            return;
        }
        // Only the payload is kept, without the 4-byte header.
        _received += request.mid(4);
        socket->setSocketDescriptor(descriptor);
        socket->setLocalCertificate(_certificate->certificateFile);
        socket->setPrivateKey(_certificate->keyFile, QSsl::Ec);
        socket->startServerEncryption();
    } else {
        socket->setSocketDescriptor(descriptor);
        socket->write(hello);
    }
    // Each socket frees itself once the client is gone.
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    enum class Step { Login, Switched, Done };
    // Held by a shared_ptr so that the handler's copy keeps the step across its calls.
    auto step = std::make_shared<Step>(Step::Login);
    connect(socket, &QIODevice::readyRead, socket, [this, socket, step] {
        // Whole packets only: the rest stays in the socket until it is complete.
        while (socket->bytesAvailable() >= 4) {
            const QByteArray header = socket->peek(4);
            // The low three bytes give the length; the fourth is the sequence number.
            const qint64 length = qFromLittleEndian<quint32>(header.constData()) & 0xffffff;
            if (socket->bytesAvailable() < 4 + length)
                return;
            socket->read(4);
            const auto sequence = quint8(header[3]);
            const QByteArray payload = socket->read(length);
            _received += payload;
            if (*step == Step::Login) {
                // ed25519 signs a 32-byte nonce; the others take the 20-byte scramble.
                const QByteArray challenge =
                    _loginMethod == "client_ed25519" ? QByteArray(32, 'n') : scramble + '\0';
                // The reply carries the next sequence number after the client's packet, and its
                // payload starts with 0xfe before the method name and challenge.
                socket->write(
                    packet(quint8(sequence + 1), '\xfe' + _loginMethod + '\0' + challenge));
                *step = Step::Switched;
            } else if (*step == Step::Switched) {
                // Each connection overwrites this, so it holds the answer from the latest
                // connection; packets that arrive after Done are still added to _received.
                _answerToSwitch = payload;
                *step = Step::Done;
                socket->disconnectFromHost();
            }
        }
    });
}
