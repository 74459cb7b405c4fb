#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>

class QTcpServer;

// A database node that can die: on a thread of its own it passes every TCP connection on to
// the test server, until it is destroyed, which closes its port and cuts what it carries.
//
// Armed with cutAtOrderCommit(), it plays the network failing at the worst moment of an order:
// it reads the MySQL packets it carries, and when a client sends the COMMIT of a transaction
// that advanced the ticket counter, it closes both sides of that connection, either after the
// server's answer (which it drops: the server has committed) or before the COMMIT reaches the
// server. Either way the client is left with a lost connection and no way to tell from it
// whether its order was saved.
class DatabaseRelay {
public:
    // How the next order commit fails.
    enum class Cut {
        answerLost,       // the server commits; new connections still reach it
        answerLostAndDie, // the same, and the relay dies: its port closes, its connections end
        commitLost,       // the COMMIT never reaches the server, which rolls the order back
    };

    DatabaseRelay();
    ~DatabaseRelay();
    DatabaseRelay(const DatabaseRelay &) = delete;
    DatabaseRelay &operator=(const DatabaseRelay &) = delete;

    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(_port); }

    // Cuts the next order commit, once.
    void cutAtOrderCommit(Cut cut);
    // Whether an order commit has been cut.
    bool hasCut() const { return _cut; }

private:
    class Link;

    void _listen();
    void _cutAt(Link *link);

    QThread _thread;
    QObject *_context = new QObject;
    QTcpServer *_server = nullptr;
    quint16 _port = 0;
    std::atomic<bool> _armed = false;
    std::atomic<bool> _cut = false;
    std::atomic<Cut> _mode = Cut::answerLost;
};
