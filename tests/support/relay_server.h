#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>
#include <future>
#include <optional>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 standing in for the notification relay, with a thread and
// event loop of its own, so tests can block on the futures. It gives every request the answer
// it was told (or none, for a relay that hangs) and keeps what it received.
class RelayServer : public QThread {
public:
    struct Answer {
        int status = 200;
        QByteArray headers; // raw header lines, each ending in "\r\n"
        QByteArray body;
        bool hang = false;
    };
    struct Request {
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    // Starts the server; returns its port.
    quint16 listen();
    // Starts the server and makes it the relay of this process's installation settings, with
    // `token` as the relay's token when given; returns its address. Call it before anything
    // reads those settings, which load once per process.
    QString listenAsInstallationRelay(const QByteArray &token = {});
    void stop();
    // The answer to every request from now on; forgets the requests received so far.
    void answerWith(const Answer &answer);
    QList<Request> requests() const;

protected:
    void run() override;

private:
    void serve(QTcpSocket *socket);
    // The request once its head and its Content-Length bytes of body have arrived.
    static std::optional<Request> parse(const QByteArray &data);

    std::promise<quint16> _port;
    QTemporaryDir _installation;
    mutable QMutex _mutex;
    Answer _answer;
    QList<Request> _requests;
};
