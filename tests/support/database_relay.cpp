#include "support/database_relay.h"

#include "support/test_database.h"

#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>
#include <optional>

namespace {

// Client commands of the MySQL protocol that carry a statement.
constexpr char comQuery = 0x03;
constexpr char comStmtPrepare = 0x16;
constexpr char comStmtExecute = 0x17;

// The complete packets at the start of `buffer`, taken off it, without their headers.
QList<QByteArray> takePackets(QByteArray &buffer) {
    QList<QByteArray> packets;
    while (buffer.size() >= 4) {
        const auto *header = reinterpret_cast<const uchar *>(buffer.constData());
        const qsizetype length = header[0] | header[1] << 8 | header[2] << 16;
        if (buffer.size() < 4 + length)
            break;
        packets << buffer.mid(4, length);
        buffer.remove(0, 4 + length);
    }
    return packets;
}

quint32 statementId(const QByteArray &payload) {
    return qFromLittleEndian<quint32>(payload.constData() + 1);
}

} // namespace

// One client's connection and its own connection to the server. It follows the statements the
// client runs, sent as text or as prepared statements, to recognise an order's COMMIT.
class DatabaseRelay::Link : public QObject {
public:
    Link(DatabaseRelay &relay, QTcpSocket *client, QObject *parent)
        : QObject(parent)
        , _relay(relay)
        , _client(client)
        , _server(new QTcpSocket(this)) {
        _client->setParent(this);
        _server->connectToHost(QHostAddress::LocalHost, quint16(TestDatabase::port()));
        connect(_client, &QTcpSocket::readyRead, this, &Link::_fromClient);
        connect(_server, &QTcpSocket::readyRead, this, &Link::_fromServer);
        connect(_client, &QTcpSocket::disconnected, _server, &QTcpSocket::disconnectFromHost);
        connect(_server, &QTcpSocket::disconnected, _client, &QTcpSocket::disconnectFromHost);
    }

    void cut() {
        _client->abort();
        _server->abort();
    }

private:
    void _fromClient() {
        const QByteArray data = _client->readAll();
        _clientBytes += data;
        for (const QByteArray &packet : takePackets(_clientBytes))
            _follow(packet);
        if (_cutting && _relay._mode == Cut::commitLost)
            _relay._cutAt(this);
        else
            _server->write(data);
    }

    void _fromServer() {
        const QByteArray data = _server->readAll();
        if (_cutting) {
            // The server's answer to the order's COMMIT: it has committed, the client never
            // learns it.
            _relay._cutAt(this);
            return;
        }
        _serverBytes += data;
        for (const QByteArray &packet : takePackets(_serverBytes)) {
            // The first answer to a prepare names the statement.
            if (_preparing && packet.size() >= 5 && packet[0] == 0)
                _statements.insert(statementId(packet), *_preparing);
            _preparing.reset();
        }
        _client->write(data);
    }

    void _follow(const QByteArray &packet) {
        QByteArray statement;
        if (packet.startsWith(comQuery))
            statement = packet.mid(1);
        else if (packet.startsWith(comStmtExecute) && packet.size() >= 5)
            statement = _statements.value(statementId(packet));
        else if (packet.startsWith(comStmtPrepare))
            _preparing = packet.mid(1);
        statement = statement.trimmed().toUpper();
        if (statement.startsWith("UPDATE NUMEROS")) {
            _counterAdvanced = true;
        } else if (statement == "COMMIT" || statement == "ROLLBACK" ||
                   statement == "START TRANSACTION") {
            _cutting = statement == "COMMIT" && _counterAdvanced && _relay._armed.exchange(false);
            _counterAdvanced = false;
        }
    }

    DatabaseRelay &_relay;
    QTcpSocket *_client;
    QTcpSocket *_server;
    QByteArray _clientBytes; // the start of a packet still arriving
    QByteArray _serverBytes;
    QHash<quint32, QByteArray> _statements; // prepared statements' texts by id
    std::optional<QByteArray> _preparing;   // a prepare's text until the server numbers it
    bool _counterAdvanced = false;          // since the transaction started
    bool _cutting = false;
};

DatabaseRelay::DatabaseRelay() {
    _context->moveToThread(&_thread);
    _thread.start();
    QMetaObject::invokeMethod(
        _context, [this] { _listen(); }, Qt::BlockingQueuedConnection);
}

DatabaseRelay::~DatabaseRelay() {
    QMetaObject::invokeMethod(
        _context, [this] { delete _context; }, Qt::BlockingQueuedConnection);
    _thread.quit();
    _thread.wait();
}

void DatabaseRelay::cutAtOrderCommit(Cut cut) {
    _mode = cut;
    _armed = true;
}

void DatabaseRelay::_listen() {
    _server = new QTcpServer(_context);
    _server->listen(QHostAddress::LocalHost);
    _port = _server->serverPort();
    QObject::connect(_server, &QTcpServer::newConnection, _context, [this] {
        while (QTcpSocket *client = _server->nextPendingConnection())
            new Link(*this, client, _context);
    });
}

void DatabaseRelay::_cutAt(Link *link) {
    if (_mode == Cut::answerLostAndDie) {
        _server->close();
        for (QObject *child : _context->children())
            if (auto *carried = dynamic_cast<Link *>(child))
                carried->cut();
    } else {
        link->cut();
    }
    _cut = true;
}
