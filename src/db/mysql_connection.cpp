#include "db/mysql_connection.h"

#include "core/app_error.h"
#include "db/prepared_statement.h"
#include "db/server_certificate.h"

#include <QFileInfo>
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
    _statements.clear(); // closed before the connection they belong to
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

PreparedStatement &MySqlConnection::prepared(const QString &sql) {
    if (const auto found = _statements.constFind(sql); found != _statements.cend())
        return **found;
    if (_statements.size() >= maxCachedStatements)
        _statements.clear();
    auto statement = std::make_shared<PreparedStatement>(_handle, sql);
    _statements.insert(sql, statement);
    return *statement;
}

ResultSet MySqlConnection::execute(const QString &sql, const std::vector<Value> &parameters) {
    return prepared(sql).execute(parameters);
}
