#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

struct st_mysql;

// A failed statement or connection, with the server's or the client library's error number.
class AdminError : public std::runtime_error {
public:
    AdminError(int code, const QString &message)
        : std::runtime_error(message.toStdString())
        , code(code) {}
    int code;
};

// An administrator's account on a server reached over TCP.
struct AdminAccount {
    QString host;
    int port = 0;
    QString user;
    QString password;
    QString database;
    // Seconds a statement may wait for the server's answer; 0 waits for ever.
    int readTimeout = 0;
};

// Administrator access for preparing and inspecting the database behind the code under test:
// root on the private test server's socket, or a given account over TCP. Accepts several
// statements in one call. Failures throw AdminError.
class AdminConnection {
public:
    explicit AdminConnection(const QString &database = {});
    explicit AdminConnection(const AdminAccount &account);
    ~AdminConnection();
    AdminConnection(const AdminConnection &) = delete;
    AdminConnection &operator=(const AdminConnection &) = delete;

    // Runs one or more statements, discarding any rows.
    void exec(const QString &sql);
    // Rows of the last statement in `sql`, every field as text (a null QString for NULL).
    QList<QStringList> rows(const QString &sql);
    // First field of the first row.
    QString scalar(const QString &sql);

    // Whether some connection runs a statement that starts with `prefix` right now.
    bool isRunning(const QString &prefix);
    // `text` as an SQL string literal, quotes included.
    static QString quoted(const QString &text);
    // Server thread id of this connection.
    quint64 id() const;

private:
    st_mysql *_handle;
};
