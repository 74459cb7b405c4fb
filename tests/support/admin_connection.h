#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct st_mysql;

// Root access to the private test server over its socket, for preparing and inspecting the
// database behind the code under test. Accepts several statements in one call.
class AdminConnection {
public:
    explicit AdminConnection(const QString &database = {});
    ~AdminConnection();
    AdminConnection(const AdminConnection &) = delete;
    AdminConnection &operator=(const AdminConnection &) = delete;

    // Runs one or more statements, discarding any rows. Fails the test on error.
    void exec(const QString &sql);
    // Rows of the last statement in `sql`, every field as text (a null QString for NULL).
    QList<QStringList> rows(const QString &sql);
    // First field of the first row.
    QString scalar(const QString &sql);

    // Whether some connection runs a statement that starts with `prefix` right now.
    bool isRunning(const QString &prefix);

private:
    st_mysql *_handle;
};
