#pragma once

#include "db/result_set.h"

#include <QByteArrayView>
#include <memory>
#include <mysql.h>
#include <vector>

class TextArena;

// A server-side prepared statement with its result buffers, kept by the connection that
// prepared it. The buffers stay bound to the columns the server last described, so running the
// statement again allocates nothing but the values it reads. Failures throw AppError carrying
// the MySQL error number.
class PreparedStatement {
public:
    PreparedStatement(MYSQL *connection, const QString &sql);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;

    ResultSet execute(const std::vector<Value> &parameters);

private:
    struct Columns;

    [[noreturn]] void fail();
    void bindResult(const MYSQL_FIELD *fields, unsigned count);
    QByteArrayView bytes(unsigned column);
    void appendValue(std::vector<Value> &values, unsigned column, TextArena &texts);

    MYSQL_STMT *_handle;
    std::unique_ptr<Columns> _columns;
};
