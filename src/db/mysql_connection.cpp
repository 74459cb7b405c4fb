#include "db/mysql_connection.h"

#include "core/app_error.h"
#include "db/server_certificate.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <errmsg.h>
#include <mutex>
#include <mysql.h>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <csignal>
#include <sys/socket.h>
#endif

namespace {

// Bounds the server-side statements one connection keeps prepared.
constexpr qsizetype maxCachedStatements = 256;
constexpr unsigned binaryCharset = 63;

// Login methods that never give the password away: both prove it by a challenge. A server may
// ask for another method (mysql_clear_password sends the password as it is); the library then
// refuses before sending anything. The SHA-256 methods send the password itself when the server
// asks for a full login, so they are allowed only inside a verified TLS connection.
constexpr const char *challengeLogins = "mysql_native_password,client_ed25519";
constexpr const char *loginsOverVerifiedTls =
    "mysql_native_password,client_ed25519,caching_sha2_password,sha256_password";

void initializeLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        mysql_library_init(0, nullptr, nullptr);
#ifndef Q_OS_WIN
        // Writing to a socket that an interrupt() shut down must fail, not kill the process.
        std::signal(SIGPIPE, SIG_IGN);
#endif
    });
}

void setOption(MYSQL *handle, mysql_option option, const void *value) {
    if (mysql_optionsv(handle, option, value) != 0)
        throw AppError(QStringLiteral("Opción de conexión MySQL no admitida: %1").arg(int(option)));
}

// Owns the buffers a MYSQL_BIND array points into; sized up front so pointers stay valid.
struct ParameterBinding {
    explicit ParameterBinding(const std::vector<Value> &values)
        : binds(values.size()) {
        texts.reserve(values.size());
        times.reserve(values.size());
        integers.reserve(values.size());
        reals.reserve(values.size());
        for (size_t i = 0; i < values.size(); ++i)
            bind(binds[i], values[i]);
    }

    void bind(MYSQL_BIND &target, const Value &value) {
        target = MYSQL_BIND{};
        if (value.isNull()) {
            target.buffer_type = MYSQL_TYPE_NULL;
        } else if (value.holds<qint64>()) {
            target.buffer_type = MYSQL_TYPE_LONGLONG;
            target.buffer = &integers.emplace_back(value.get<qint64>());
        } else if (value.holds<double>()) {
            target.buffer_type = MYSQL_TYPE_DOUBLE;
            target.buffer = &reals.emplace_back(value.get<double>());
        } else if (value.holds<QByteArray>()) {
            bytes(target, MYSQL_TYPE_BLOB, value.get<QByteArray>());
        } else if (value.holds<QDate>()) {
            const QDate date = value.get<QDate>();
            MYSQL_TIME &time = times.emplace_back(MYSQL_TIME{});
            time.year = unsigned(date.year());
            time.month = unsigned(date.month());
            time.day = unsigned(date.day());
            time.time_type = MYSQL_TIMESTAMP_DATE;
            target.buffer_type = MYSQL_TYPE_DATE;
            target.buffer = &time;
        } else if (value.holds<QDateTime>()) {
            const QDateTime moment = value.get<QDateTime>();
            MYSQL_TIME &time = times.emplace_back(MYSQL_TIME{});
            time.year = unsigned(moment.date().year());
            time.month = unsigned(moment.date().month());
            time.day = unsigned(moment.date().day());
            time.hour = unsigned(moment.time().hour());
            time.minute = unsigned(moment.time().minute());
            time.second = unsigned(moment.time().second());
            time.second_part = unsigned(moment.time().msec()) * 1000;
            time.time_type = MYSQL_TIMESTAMP_DATETIME;
            target.buffer_type = MYSQL_TYPE_DATETIME;
            target.buffer = &time;
        } else if (value.holds<Value::Duration>()) {
            const qint64 micros = value.get<Value::Duration>().count();
            const quint64 magnitude = quint64(micros < 0 ? -micros : micros);
            MYSQL_TIME &time = times.emplace_back(MYSQL_TIME{});
            time.neg = micros < 0;
            time.hour = unsigned(magnitude / 3'600'000'000ULL);
            time.minute = unsigned(magnitude / 60'000'000ULL % 60);
            time.second = unsigned(magnitude / 1'000'000ULL % 60);
            time.second_part = magnitude % 1'000'000ULL;
            time.time_type = MYSQL_TIMESTAMP_TIME;
            target.buffer_type = MYSQL_TYPE_TIME;
            target.buffer = &time;
        } else {
            // Texts and decimals travel as UTF-8 text; the server converts decimals exactly.
            bytes(target, MYSQL_TYPE_STRING, value.toText().toUtf8());
        }
    }

    void bytes(MYSQL_BIND &target, enum_field_types type, QByteArray data) {
        QByteArray &stored = texts.emplace_back(std::move(data));
        target.buffer_type = type;
        target.buffer = stored.data();
        target.buffer_length = static_cast<unsigned long>(stored.size());
    }

    std::vector<MYSQL_BIND> binds;
    std::vector<QByteArray> texts;
    std::vector<MYSQL_TIME> times;
    std::vector<long long> integers;
    std::vector<double> reals;
};

// Result buffers of one column.
struct ColumnBuffer {
    QByteArray data;
    MYSQL_TIME time{};
    long long integer = 0;
    double real = 0;
    unsigned long length = 0;
    my_bool isNull = 0;
    my_bool truncated = 0;
};

bool isInteger(enum_field_types type) {
    return type == MYSQL_TYPE_TINY || type == MYSQL_TYPE_SHORT || type == MYSQL_TYPE_LONG ||
           type == MYSQL_TYPE_INT24 || type == MYSQL_TYPE_LONGLONG || type == MYSQL_TYPE_YEAR;
}

bool isTemporal(enum_field_types type) {
    return type == MYSQL_TYPE_DATE || type == MYSQL_TYPE_DATETIME || type == MYSQL_TYPE_TIMESTAMP ||
           type == MYSQL_TYPE_TIME;
}

void prepareColumn(MYSQL_BIND &bind, ColumnBuffer &buffer, const MYSQL_FIELD &field) {
    bind = MYSQL_BIND{};
    bind.is_null = &buffer.isNull;
    bind.length = &buffer.length;
    bind.error = &buffer.truncated;
    if (isInteger(field.type)) {
        bind.buffer_type = MYSQL_TYPE_LONGLONG;
        bind.buffer = &buffer.integer;
        bind.is_unsigned = (field.flags & UNSIGNED_FLAG) != 0;
    } else if (field.type == MYSQL_TYPE_FLOAT || field.type == MYSQL_TYPE_DOUBLE) {
        bind.buffer_type = MYSQL_TYPE_DOUBLE;
        bind.buffer = &buffer.real;
    } else if (isTemporal(field.type)) {
        bind.buffer_type = field.type;
        bind.buffer = &buffer.time;
    } else {
        buffer.data.resize(qMax<qsizetype>(1, qsizetype(field.max_length)));
        bind.buffer_type = MYSQL_TYPE_BLOB;
        bind.buffer = buffer.data.data();
        bind.buffer_length = static_cast<unsigned long>(buffer.data.size());
    }
}

QDate dateOf(const MYSQL_TIME &time) {
    return QDate(int(time.year), int(time.month), int(time.day));
}

// `bytes` holds the field's data when it was fetched as bytes (texts, decimals, blobs).
Value columnValue(const ColumnBuffer &buffer, const MYSQL_FIELD &field, QByteArrayView bytes) {
    if (buffer.isNull)
        return {};
    if (isInteger(field.type)) {
        if ((field.flags & UNSIGNED_FLAG) && buffer.integer < 0) // above the signed range
            return Value::Decimal{QString::number(static_cast<unsigned long long>(buffer.integer))};
        return qint64(buffer.integer);
    }
    switch (field.type) {
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return buffer.real;
    case MYSQL_TYPE_DATE: {
        const QDate date = dateOf(buffer.time);
        return date.isValid() ? Value(date) : Value(); // zero dates read as NULL
    }
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP: {
        const QDate date = dateOf(buffer.time);
        if (!date.isValid())
            return {};
        return QDateTime(date, QTime(int(buffer.time.hour), int(buffer.time.minute),
                                     int(buffer.time.second), int(buffer.time.second_part / 1000)));
    }
    case MYSQL_TYPE_TIME: {
        const auto &t = buffer.time;
        const qint64 micros =
            ((qint64(t.day) * 24 + t.hour) * 3600 + t.minute * 60 + t.second) * 1'000'000 +
            qint64(t.second_part);
        return Value::Duration(t.neg ? -micros : micros);
    }
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return Value::Decimal{QString::fromLatin1(bytes)};
    default:
        if (field.charsetnr == binaryCharset)
            return bytes.toByteArray();
        return QString::fromUtf8(bytes);
    }
}

void setTlsOptions(MYSQL *handle, const ConnectionSettings &settings) {
    const my_bool required = settings.tls;
    setOption(handle, MYSQL_OPT_SSL_ENFORCE, &required);
    if (!settings.tls) {
        setOption(handle, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &required);
        return;
    }
    const QByteArray pin =
        settings.tlsFingerprint.isEmpty() ? QByteArray() : sha1OfPinnedCertificate(settings);
    // A pinned certificate needs no authority (it is usually self-signed); one is still
    // checked, with the host name, when the installation names it.
    const my_bool verifyChain = pin.isEmpty() || !settings.tlsCa.isEmpty();
    setOption(handle, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &verifyChain);
    if (!settings.tlsCa.isEmpty()) {
        if (!QFileInfo(settings.tlsCa).isReadable())
            failTls(QStringLiteral("no se puede leer DB_TLS_CA: ") + settings.tlsCa);
        setOption(handle, MYSQL_OPT_SSL_CA, QFile::encodeName(settings.tlsCa).constData());
    }
    if (!pin.isEmpty())
        setOption(handle, MARIADB_OPT_TLS_PEER_FP, pin.constData());
}

} // namespace

std::unique_ptr<MySqlConnection> MySqlConnection::open(const ConnectionSettings &settings) {
    initializeLibrary();
    MYSQL *handle = mysql_init(nullptr);
    if (!handle)
        throw AppError(QStringLiteral("No hay memoria para una conexión MySQL"));
    try {
        const unsigned timeout = unsigned(settings.timeout.count());
        const unsigned long packet = static_cast<unsigned long>(settings.maxPacketSize);
        const unsigned protocol = MYSQL_PROTOCOL_TCP; // "localhost" must not mean a local socket
        const unsigned noLocalFiles = 0;
        setOption(handle, MYSQL_OPT_PROTOCOL, &protocol);
        setOption(handle, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
        setOption(handle, MYSQL_OPT_READ_TIMEOUT, &timeout);
        setOption(handle, MYSQL_OPT_WRITE_TIMEOUT, &timeout);
        setOption(handle, MYSQL_OPT_MAX_ALLOWED_PACKET, &packet);
        setOption(handle, MYSQL_OPT_LOCAL_INFILE, &noLocalFiles);
        setOption(handle, MARIADB_OPT_RESTRICTED_AUTH,
                  settings.tls ? loginsOverVerifiedTls : challengeLogins);
        // MySQL 8 names caching_sha2_password in its greeting even for accounts of another
        // method; starting with the native one lets those accounts log in without TLS.
        setOption(handle, MYSQL_DEFAULT_AUTH, "mysql_native_password");
        setTlsOptions(handle, settings);
        if (settings.compression)
            setOption(handle, MYSQL_OPT_COMPRESS, nullptr);
        const MARIADB_CHARSET_INFO *charset =
            mariadb_get_charset_by_nr(unsigned(settings.collationId));
        if (!charset)
            throw AppError(QStringLiteral("Juego de caracteres MySQL desconocido: %1")
                               .arg(settings.collationId));
        setOption(handle, MYSQL_SET_CHARSET_NAME, charset->csname);
    } catch (...) {
        mysql_close(handle);
        throw;
    }

    const QByteArray host = settings.host.toUtf8();
    const QByteArray user = settings.user.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    const QByteArray database = settings.database.toUtf8();
    // Found rows, not changed rows: an UPDATE that writes the values a row already has still
    // counts that row, so "no row affected" reliably means "no such row".
    if (!mysql_real_connect(handle, host.constData(), user.constData(), password.constData(),
                            database.isEmpty() ? nullptr : database.constData(),
                            unsigned(settings.port), nullptr, CLIENT_FOUND_ROWS)) {
        const QString message = QString::fromUtf8(mysql_error(handle));
        const int code = int(mysql_errno(handle));
        mysql_close(handle);
        // The library's text names the method of the greeting, not the one refused.
        if (code == CR_PLUGIN_NOT_ALLOWED)
            throw AppError(QStringLiteral("El servidor pidió un método de acceso que expondría la "
                                          "contraseña; la conexión se rechazó."),
                           code);
        if (settings.tls && code == CR_SSL_CONNECTION_ERROR)
            failTls(message);
        throw AppError(message, code);
    }
    return std::unique_ptr<MySqlConnection>(new MySqlConnection(handle));
}

MySqlConnection::MySqlConnection(st_mysql *handle)
    : _handle(handle)
    , _id(mysql_thread_id(handle))
    , _socket(qintptr(mysql_get_socket(handle))) {}

MySqlConnection::~MySqlConnection() {
    for (MYSQL_STMT *statement : std::as_const(_statements))
        mysql_stmt_close(statement);
    mysql_close(_handle);
}

void MySqlConnection::interrupt() {
    const qintptr socket = _socket.exchange(-1);
    if (socket < 0)
        return;
#ifdef Q_OS_WIN
    ::shutdown(SOCKET(socket), SD_BOTH);
#else
    ::shutdown(int(socket), SHUT_RDWR);
#endif
}

MYSQL_STMT *MySqlConnection::prepared(const QString &sql) {
    if (const auto found = _statements.constFind(sql); found != _statements.cend())
        return *found;
    if (_statements.size() >= maxCachedStatements) {
        for (MYSQL_STMT *statement : std::as_const(_statements))
            mysql_stmt_close(statement);
        _statements.clear();
    }
    MYSQL_STMT *statement = mysql_stmt_init(_handle);
    if (!statement)
        throw AppError(QString::fromUtf8(mysql_error(_handle)), int(mysql_errno(_handle)));
    const QByteArray text = sql.toUtf8();
    if (mysql_stmt_prepare(statement, text.constData(), static_cast<unsigned long>(text.size()))) {
        AppError error(QString::fromUtf8(mysql_stmt_error(statement)),
                       int(mysql_stmt_errno(statement)));
        mysql_stmt_close(statement);
        throw error;
    }
    const my_bool updateMaxLength = 1; // lets result buffers be sized exactly
    mysql_stmt_attr_set(statement, STMT_ATTR_UPDATE_MAX_LENGTH, &updateMaxLength);
    _statements.insert(sql, statement);
    return statement;
}

void MySqlConnection::fail(st_mysql_stmt *statement) {
    AppError error(QString::fromUtf8(mysql_stmt_error(statement)),
                   int(mysql_stmt_errno(statement)));
    // A result that failed half-way (a lock wait timeout while reading the rows of a SELECT ...
    // FOR UPDATE) leaves the cached statement expecting more of it: the next execution would
    // wait for packets that never come. Resetting makes it usable again.
    mysql_stmt_reset(statement);
    throw error;
}

ResultSet MySqlConnection::execute(const QString &sql, const std::vector<Value> &parameters) {
    MYSQL_STMT *statement = prepared(sql);
    if (mysql_stmt_param_count(statement) != parameters.size())
        throw AppError(QStringLiteral("La sentencia espera %1 parámetros y recibió %2")
                           .arg(mysql_stmt_param_count(statement))
                           .arg(parameters.size()));
    ParameterBinding binding(parameters);
    if (!parameters.empty() && mysql_stmt_bind_param(statement, binding.binds.data()))
        fail(statement);
    if (mysql_stmt_execute(statement))
        fail(statement);

    ResultSet result;
    result.affectedRows = mysql_stmt_affected_rows(statement);
    result.insertId = mysql_stmt_insert_id(statement);

    MYSQL_RES *metadata = mysql_stmt_result_metadata(statement);
    if (!metadata)
        return result;
    const std::unique_ptr<MYSQL_RES, decltype(&mysql_free_result)> metadataGuard(
        metadata, &mysql_free_result);
    const auto freeResult = qScopeGuard([statement] { mysql_stmt_free_result(statement); });
    if (mysql_stmt_store_result(statement))
        fail(statement);

    const unsigned count = mysql_num_fields(metadata);
    const MYSQL_FIELD *fields = mysql_fetch_fields(metadata);
    auto columns = std::make_shared<QStringList>();
    std::vector<ColumnBuffer> buffers(count);
    std::vector<MYSQL_BIND> binds(count);
    for (unsigned i = 0; i < count; ++i) {
        columns->append(QString::fromUtf8(fields[i].name, qsizetype(fields[i].name_length)));
        prepareColumn(binds[i], buffers[i], fields[i]);
    }
    if (count > 0 && mysql_stmt_bind_result(statement, binds.data()))
        fail(statement);

    result.rows.reserve(qsizetype(mysql_stmt_num_rows(statement)));
    for (;;) {
        const int status = mysql_stmt_fetch(statement);
        if (status == MYSQL_NO_DATA)
            break;
        if (status == 1)
            fail(statement);
        QList<Value> values;
        values.reserve(count);
        for (unsigned i = 0; i < count; ++i) {
            ColumnBuffer &buffer = buffers[i];
            // Read in place from the fetch buffer, so a text costs one copy, not two.
            QByteArray fetched;
            QByteArrayView bytes;
            if (binds[i].buffer_type == MYSQL_TYPE_BLOB && !buffer.isNull) {
                if (buffer.truncated) { // longer than the server announced: fetch it whole
                    fetched.resize(qsizetype(buffer.length));
                    MYSQL_BIND whole{};
                    whole.buffer_type = MYSQL_TYPE_BLOB;
                    whole.buffer = fetched.data();
                    whole.buffer_length = buffer.length;
                    if (mysql_stmt_fetch_column(statement, &whole, i, 0))
                        fail(statement);
                    bytes = fetched;
                } else {
                    bytes = QByteArrayView(buffer.data.constData(), qsizetype(buffer.length));
                }
            }
            values.append(columnValue(buffer, fields[i], bytes));
        }
        result.rows.append(Row(columns, std::move(values)));
    }
    return result;
}
