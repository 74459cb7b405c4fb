#pragma once

#include "db/connection_settings.h"
#include "db/result_set.h"

#include <QHash>
#include <atomic>
#include <memory>
#include <vector>

class PreparedStatement;
struct st_mysql;

// One open connection to a MySQL/MariaDB server. Statements run as server-side prepared
// statements with "?" parameters, cached per connection with their result buffers, so a
// repeated statement costs a single round trip and reads its rows without setting anything up
// again. Used by one thread at a time; it may move between threads. Failures throw AppError
// carrying the MySQL error number.
class MySqlConnection {
public:
    static std::unique_ptr<MySqlConnection> open(const ConnectionSettings &settings);
    ~MySqlConnection();
    MySqlConnection(const MySqlConnection &) = delete;
    MySqlConnection &operator=(const MySqlConnection &) = delete;

    ResultSet execute(const QString &sql, const std::vector<Value> &parameters = {});

    // Server thread id: names the connection in diagnostics and for KILL.
    quint64 id() const { return _id; }

    // Safe from any thread while another one uses the connection: shuts the socket down so the
    // statement in progress, or the next one, fails with a connection error.
    void interrupt();

private:
    explicit MySqlConnection(st_mysql *handle);
    PreparedStatement &prepared(const QString &sql);

    st_mysql *_handle;
    quint64 _id;
    std::atomic<qintptr> _socket;
    QHash<QString, std::shared_ptr<PreparedStatement>> _statements;
};
