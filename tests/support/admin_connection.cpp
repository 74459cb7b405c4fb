/*
 * Wraps a MySQL C client handle for preparing and inspecting the test database. Either constructor
 * connects with CLIENT_MULTI_STATEMENTS and utf8mb4, closing the handle and throwing if the
 * connection fails; the destructor closes it. rows does the actual work: exec and scalar go
 * through it, and isRunning through scalar. A statement that fails throws AdminError with the
 * server's error number and the start of the SQL.
 */
#include "support/admin_connection.h"

#include <mysql.h>
#include <stdexcept>

namespace {
// Setup failures abort the test case (Qt Test reports the exception), not the whole binary.
[[noreturn]] void abortWith(st_mysql *handle, const QString &sql) {
    // Only the first 300 characters of the SQL go into the message, keeping long seeding scripts
    // out of test reports.
    throw AdminError(int(mysql_errno(handle)),
                     QStringLiteral("Admin SQL failed (%1 %2): %3")
                         .arg(mysql_errno(handle))
                         .arg(QString::fromUtf8(mysql_error(handle)), sql.left(300)));
}
} // namespace

AdminConnection::AdminConnection(const AdminAccount &account)
    : _handle(mysql_init(nullptr)) {
    // One value bounds connecting, reading and writing alike; 0 leaves the client library's
    // defaults.
    const unsigned timeout = unsigned(account.readTimeout);
    if (timeout > 0) {
        mysql_options(_handle, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
        mysql_options(_handle, MYSQL_OPT_READ_TIMEOUT, &timeout);
        mysql_options(_handle, MYSQL_OPT_WRITE_TIMEOUT, &timeout);
    }
    const QByteArray host = account.host.toUtf8(), user = account.user.toUtf8(),
                     password = account.password.toUtf8(), db = account.database.toUtf8();
    // An empty database name passes null, so the connection opens without a default database.
    if (!mysql_real_connect(_handle, host.constData(), user.constData(), password.constData(),
                            db.isEmpty() ? nullptr : db.constData(), unsigned(account.port),
                            nullptr, CLIENT_MULTI_STATEMENTS)) {
        // The error is built before mysql_close, since the number and text are read from the
        // handle that close frees.
        const AdminError error(int(mysql_errno(_handle)),
                               QStringLiteral("Cannot reach %1:%2: %3")
                                   .arg(account.host)
                                   .arg(account.port)
                                   .arg(QString::fromUtf8(mysql_error(_handle))));
        mysql_close(_handle);
        throw error;
    }
    mysql_set_character_set(_handle, "utf8mb4");
}

AdminConnection::AdminConnection(const QString &database)
    : _handle(mysql_init(nullptr)) {
    const QByteArray db = database.toUtf8();
    // Root without a password, over the socket named by TEST_DB_SOCKET; port 0 because the socket
    // is used instead.
    if (!mysql_real_connect(_handle, nullptr, "root", nullptr,
                            db.isEmpty() ? nullptr : db.constData(), 0, TEST_DB_SOCKET,
                            CLIENT_MULTI_STATEMENTS)) {
        const std::string error = mysql_error(_handle);
        mysql_close(_handle);
        throw std::runtime_error("Cannot reach the test server on " TEST_DB_SOCKET ": " + error);
    }
    mysql_set_character_set(_handle, "utf8mb4");
}

AdminConnection::~AdminConnection() {
    mysql_close(_handle);
}

void AdminConnection::exec(const QString &sql) {
    rows(sql);
}

// Walks every result of a multi-statement call and keeps only the rows of the last statement that
// produced a result set; statements with no result set leave them alone, so "SELECT 1; UPDATE t
// SET x = 1" returns [["1"]].
QList<QStringList> AdminConnection::rows(const QString &sql) {
    const QByteArray text = sql.toUtf8();
    if (mysql_real_query(_handle, text.constData(), static_cast<unsigned long>(text.size())))
        abortWith(_handle, sql);
    QList<QStringList> last;
    for (;;) {
        if (MYSQL_RES *result = mysql_store_result(_handle)) {
            last.clear();
            const unsigned columns = mysql_num_fields(result);
            while (MYSQL_ROW row = mysql_fetch_row(result)) {
                const unsigned long *lengths = mysql_fetch_lengths(result);
                QStringList fields;
                for (unsigned i = 0; i < columns; ++i)
                    fields << (row[i] ? QString::fromUtf8(row[i], qsizetype(lengths[i]))
                                      : QString());
                last << fields;
            }
            mysql_free_result(result);
        } else if (mysql_field_count(_handle) != 0) {
            abortWith(_handle, sql);
        }
        // The C API returns -1 when no results remain, 0 when another follows and a positive value
        // when the next statement failed.
        const int next = mysql_next_result(_handle);
        if (next < 0)
            break;
        if (next > 0)
            abortWith(_handle, sql);
    }
    return last;
}

QString AdminConnection::scalar(const QString &sql) {
    const QList<QStringList> result = rows(sql);
    // A null QString when there are no rows or the first row has no columns.
    return result.isEmpty() || result.first().isEmpty() ? QString() : result.first().first();
}

quint64 AdminConnection::id() const {
    return mysql_thread_id(_handle);
}

// Backslashes are doubled and single quotes doubled, so O'Neil becomes 'O''Neil' and a\b becomes
// 'a\\b'.
QString AdminConnection::quoted(const QString &text) {
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

bool AdminConnection::isRunning(const QString &prefix) {
    // The prefix is quoted once and used twice; idle connections have a NULL INFO, so they never
    // match.
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE "
                                       "LEFT(INFO, CHAR_LENGTH(%1)) = %1")
                            .arg(quoted(prefix));
    return scalar(sql) != u"0";
}
