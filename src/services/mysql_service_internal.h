#pragma once

// Shared by the files that implement MySqlService's operations.

#include "core/app_error.h"
#include "core/diagnostics.h"
#include "db/mysql_connection.h"
#include "services/mysql_service.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

QThreadPool &databaseThreadPool();

// A pooled connection lent to one operation, given back when the lease ends.
class MySqlService::Lease {
public:
    explicit Lease(MySqlService &service, QString db = restaurante)
        : _service(service)
        , _db(std::move(db))
        , _connection(service._getConnection(_db)) {}
    ~Lease() { _service._releaseConnection(_connection, _db); }
    Lease(const Lease &) = delete;
    Lease &operator=(const Lease &) = delete;

    MySqlConnection *operator->() const { return _connection.get(); }
    MySqlConnection &operator*() const { return *_connection; }

private:
    MySqlService &_service;
    QString _db;
    std::shared_ptr<MySqlConnection> _connection;
};

// "START TRANSACTION" now; "ROLLBACK" when it ends without commit(), so a failure anywhere in
// between (an exception unwinding through it) leaves nothing half-written.
class Transaction {
public:
    explicit Transaction(MySqlConnection &connection)
        : _connection(connection) {
        _connection.execute(QStringLiteral("START TRANSACTION"));
    }
    ~Transaction() {
        if (_committed)
            return;
        try {
            _connection.execute(QStringLiteral("ROLLBACK"));
        } catch (const std::exception &) {
            // The connection is broken; the server discards the transaction with it.
        }
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit() {
        _connection.execute(QStringLiteral("COMMIT"));
        _committed = true;
    }

private:
    MySqlConnection &_connection;
    bool _committed = false;
};

// Runs `body` on the database threads, keeping this instance alive until it ends. Failures
// reach the future as AppError.
template<typename Body>
auto MySqlService::run(Body body) {
    using Result = std::invoke_result_t<Body>;
    return QtConcurrent::run(&databaseThreadPool(),
                             [self = shared_from_this(), body = std::move(body)]() -> Result {
                                 try {
                                     return body();
                                 } catch (const AppError &) {
                                     throw;
                                 } catch (const std::exception &error) {
                                     throw AppError(QString::fromUtf8(error.what()));
                                 }
                             });
}

// "?,?,?": one placeholder per value of an IN list.
inline QString placeholders(qsizetype count) {
    return QStringList(count, QStringLiteral("?")).join(QLatin1Char(','));
}

inline QString stackTraceSuffix() {
    return QStringLiteral("\nStackTrace: ") + diagnostics::stackTrace();
}
