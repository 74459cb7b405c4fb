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
        , _connection(service._getConnection(_db))
    {
    }
    ~Lease() { _service._releaseConnection(_connection, _db); }
    Lease(const Lease &) = delete;
    Lease &operator=(const Lease &) = delete;

    MySqlConnection *operator->() const { return _connection.get(); }

private:
    MySqlService &_service;
    QString _db;
    std::shared_ptr<MySqlConnection> _connection;
};

// Runs `body` on the database threads, keeping this instance alive until it ends. Failures
// reach the future as AppError.
template <typename Body>
auto MySqlService::run(Body body)
{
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

inline QString stackTraceSuffix()
{
    return QStringLiteral("\nStackTrace: ") + diagnostics::stackTrace();
}
