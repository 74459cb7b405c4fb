#pragma once

#include "core/app_error.h"
#include "db/connection_settings.h"
#include "support/admin_connection.h"

#include <QFuture>
#include <memory>

// A fresh restaurant database for one test case, created from the ERP schema on the private
// test server, with this device's connection settings pointing at it. The shared connection
// pools are emptied on creation and on destruction, and background database work is waited for
// on destruction, so no test sees another's connections or output.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();

    const QString &name() const { return _name; }
    AdminConnection &admin() { return *_admin; }
    // The application account's settings for this database.
    ConnectionSettings settings() const;
    // Transactions on this database waiting for a row lock.
    int lockWaits();

    static int port();
    // Closes every idle pooled connection and forgets the lent ones, as a settings reload does.
    static void emptyPools();

private:
    QString _name;
    std::unique_ptr<AdminConnection> _admin;
};

// Waits for a future on the calling thread and returns its value; failures propagate.
template<typename T>
T await(QFuture<T> future) {
    future.waitForFinished();
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

// Message of the AppError a future failed with; an empty text when it succeeded.
template<typename T>
QString failureOf(QFuture<T> future) {
    try {
        future.waitForFinished();
    } catch (const AppError &error) {
        return error.message();
    }
    return {};
}
