/*
 * Runs a loopback HTTP server on a thread of its own: listen() starts the thread and blocks until
 * run() has bound a port and handed it over through the promise. Each accepted socket gathers
 * bytes until parse() finds a whole request, then records it and replies with the configured
 * answer, both under the mutex shared with answerWith() and requests(). The promise can be set
 * only once, so each object can start listening once.
 */
#include "support/relay_server.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

quint16 RelayServer::listen() {
    start();
    // Blocks until run() on the new thread has bound the socket and set the promise.
    return _port.get_future().get();
}

void RelayServer::stop() {
    // quit() ends the exec() loop in run() and wait() joins the thread, so the QTcpServer on
    // run()'s stack is gone when this returns.
    quit();
    wait();
}

void RelayServer::answerWith(const Answer &answer) {
    QMutexLocker lock(&_mutex);
    _answer = answer;
    // Clearing here makes requests() report only what arrived under the new answer.
    _requests.clear();
}

QList<RelayServer::Request> RelayServer::requests() const {
    QMutexLocker lock(&_mutex);
    return _requests;
}

void RelayServer::run() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    // One newConnection signal can stand for several clients, so the loop drains every pending
    // connection.
    connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
        while (QTcpSocket *socket = server.nextPendingConnection())
            serve(socket);
    });
    // Published before exec(), which releases the caller blocked in listen().
    _port.set_value(server.serverPort());
    exec();
}

void RelayServer::serve(QTcpSocket *socket) {
    // Bytes arrive in pieces over several readyRead calls, so the buffer is shared with the lambda
    // and lives as long as the connection.
    auto received = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
        received->append(socket->readAll());
        const std::optional<Request> request = parse(*received);
        if (!request)
            return;
        Answer answer;
        {
            QMutexLocker lock(&_mutex);
            _requests.append(*request);
            answer = _answer;
        }
        // A hanging answer still records the request but leaves the socket open without a reply.
        if (answer.hang)
            return;
        // Content-Length is taken from the body and the connection is closed afterwards, so the
        // client reads exactly the body.
        socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + " Respuesta\r\n" +
                      answer.headers + "Content-Length: " + QByteArray::number(answer.body.size()) +
                      "\r\nConnection: close\r\n\r\n" + answer.body);
        socket->disconnectFromHost();
    });
    // The socket is freed once either side closes the connection.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

std::optional<RelayServer::Request> RelayServer::parse(const QByteArray &data) {
    const qsizetype headEnd = data.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return std::nullopt;
    const QList<QByteArray> lines = data.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    Request request{requestLine.value(0), requestLine.value(1), {}, {}};
    for (const QByteArray &line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    // Without the header the value is empty and reads as 0, so the body is empty. A head ending at
    // index 100 with Content-Length 5 needs at least 109 bytes.
    const qsizetype length = request.headers.value("content-length").toLongLong();
    if (data.size() < headEnd + 4 + length)
        return std::nullopt;
    request.body = data.mid(headEnd + 4, length);
    return request;
}

QString RelayServer::listenAsInstallationRelay(const QByteArray &token) {
    const QString url = QStringLiteral("http://127.0.0.1:%1").arg(listen());
    const QString path = _installation.filePath(QStringLiteral("installation.env"));
    QFile file(path);
    if (!_installation.isValid() || !file.open(QIODevice::WriteOnly))
        qFatal("The relay's installation file cannot be written");
    file.write("RELAY_URL=" + url.toUtf8() + '\n');
    if (!token.isEmpty())
        file.write("RELAY_TOKEN=" + token + '\n');
    file.close();
    // Points the process's installation settings at the file just written.
    qputenv("RESTAURANTE_INSTALLATION_FILE", path.toLocal8Bit());
    return url;
}
