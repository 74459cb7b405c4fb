/*
 * Connection handling and cached settings for MySqlService. Connection settings start from the
 * installation defaults and are overwritten from the preference and credential stores on every
 * acquisition, under _mutex. _getConnection reuses a validated idle connection, waits while the
 * pool is full up to the instance's wait limit, or opens a new one against each configured host in
 * turn, retrying a saturated server with growing sleeps. Each acquired connection must go back
 * through _releaseConnection. create() and reloadSettings() run on the database thread pool and
 * finish by loading the newest tax rates into the cache.
 */
#include "core/credential_store.h"
#include "core/installation_settings.h"
#include "core/preference_store.h"
#include "db/connection_pool.h"
#include "db/host_list.h"
#include "services/mysql_service_internal.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {

// Operations may wait for a pool slot or hold two connections at once, so the thread pool is
// larger than both connection pools together.
constexpr int databaseThreads = 16;
// Rounds of connecting again, from the first host, after a saturated server; other failures get
// none.
constexpr int maxConnectRetries = 3;
// Also the longest single wait for room in a full pool, so the deadline is rechecked at least this
// often.
constexpr int poolWaitMs = 500;

// Error numbers of the server and the client library that get their own explanation.
constexpr int tooManyConnections = 1040;
constexpr int accessDenied = 1045;
constexpr int unknownDatabase = 1049;
// MariaDB Connector/C reports a refused or unreachable TCP server as 2002, other clients as 2003.
constexpr int cannotConnectLocal = 2002;
constexpr int cannotConnect = 2003;
constexpr int unknownHost = 2005;
constexpr int serverGone = 2006;
constexpr int connectionLost = 2013;

// What the installation decides for every connection: the default host and the TLS policy.
ConnectionSettings installationDefaults() {
    // The user is fixed to root here; _loadSettings replaces it from the preferences.
    const InstallationSettings &installation = InstallationSettings::current();
    ConnectionSettings settings;
    settings.host = installation.defaultDatabaseHost;
    settings.user = QStringLiteral("root");
    settings.tls = installation.databaseTls;
    settings.tlsCa = installation.databaseTlsCa;
    settings.tlsFingerprint = installation.databaseTlsFingerprint;
    return settings;
}

// Only AppError from the store is swallowed; a missing or unreadable entry gives the fallback.
QString readText(const PreferenceStore &preferences, const QString &key, const QString &fallback) {
    try {
        return preferences.getString(key).value_or(fallback);
    } catch (const AppError &) {
        return fallback;
    }
}

// Failures of one server that say nothing about the others: the next host of the setting may
// still answer. Access denied, an unknown database or a saturated server would be the same on
// every node of a cluster and are reported at once.
bool serverUnreachable(const std::exception &failure) {
    // A coded AppError counts as unreachable only for the codes listed below, so e.g. accessDenied
    // stops failover at once.
    const auto *error = dynamic_cast<const AppError *>(&failure);
    if (!error || !error->code())
        return true; // a time limit or another failure of the client itself
    switch (*error->code()) {
    case cannotConnectLocal:
    case cannotConnect:
    case unknownHost:
    case serverGone:
    case connectionLost:
        return true;
    default:
        return false;
    }
}

// Text of a failed connect attempt, as the user eventually sees it. `tried` names the servers
// tried in this round ("host:port"), the failed one last.
QString connectFailureText(const std::exception &failure, const ConnectionSettings &settings,
                           bool retriesLeft, const QStringList &tried) {
    // With two or more servers, the connect codes list them in the message and return early; other
    // codes get the tried line appended.
    const bool several = tried.size() > 1;
    const QString servers = tried.join(QStringLiteral(", "));
    const QString triedLine =
        several ? QStringLiteral("\nServidores probados: %1.").arg(servers) : QString();
    const auto *error = dynamic_cast<const AppError *>(&failure);
    // Errors without a code keep their raw text and the tried line.
    if (!error || !error->code())
        return QStringLiteral("DEBUG: Error de conexión inesperado: ") + errorText(failure) +
               triedLine;
    const int code = *error->code();
    QString text = QStringLiteral("DEBUG: Error MySQL: %1 (Código: %2)")
                       .arg(error->message(), QString::number(code));
    switch (code) {
    case cannotConnectLocal:
    case cannotConnect:
        if (several)
            return text + QStringLiteral("\nNo se puede conectar a ninguno de los servidores: %1.")
                              .arg(servers);
        text += QStringLiteral("\nNo se puede conectar al servidor en %1:%2.")
                    .arg(settings.host, QString::number(settings.port));
        break;
    case accessDenied:
        text += QStringLiteral("\nAcceso denegado. Verifica usuario/contraseña.");
        break;
    case unknownDatabase:
        text += QStringLiteral("\nBase de datos \"%1\" no encontrada.").arg(settings.database);
        break;
    case tooManyConnections:
        text += QStringLiteral("\nDemasiadas conexiones.");
        // retriesLeft is false on the last saturated round, e.g. after three backoff retries.
        if (!retriesLeft)
            text += QStringLiteral(" Límite de reintentos alcanzado.");
        break;
    default:
        break;
    }
    return text + triedLine;
}

} // namespace

QThreadPool &databaseThreadPool() {
    // The pools must outlive the threads that use them: constructed first, destroyed last.
    ConnectionPool::restaurante();
    ConnectionPool::zolmarf();
    // The thread limit is set once, by the static flag's initializer on the first call.
    static QThreadPool pool;
    static const bool configured = [] {
        pool.setMaxThreadCount(databaseThreads);
        return true;
    }();
    Q_UNUSED(configured);
    return pool;
}

// Until _loadSettings runs, both copies hold only installation defaults and the series is "CM".
MySqlService::MySqlService(std::chrono::milliseconds poolWaitLimit)
    : _poolWaitLimit(poolWaitLimit)
    , _serieComanda(QStringLiteral("CM")) {
    const ConnectionSettings defaults = installationDefaults();
    _settingsRestaurante = defaults;
    _settingsRestaurante.database = restaurante;
    _settingsZolmarf = defaults;
    _settingsZolmarf.database = zolmarf;
}

MySqlService::~MySqlService() = default;

// The constructor is private, hence new. The task holds a raw pointer to the instance. A settings
// failure is logged and skips the tax load, but the returned future still completes normally.
std::shared_ptr<MySqlService> MySqlService::create(std::chrono::milliseconds poolWaitLimit) {
    std::shared_ptr<MySqlService> service(new MySqlService(poolWaitLimit));
    service->_initialization = service->run([self = service.get()] {
        try {
            self->_loadSettings();
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("DEBUG: Error al cargar configuraciones: ") +
                              errorText(error));
            return;
        }
        const ConnectionSettings settings = self->settingsFor(restaurante);
        diagnostics::line(QStringLiteral("DEBUG: Configuraciones cargadas: Host=") + settings.host +
                          QStringLiteral(", DB=") + settings.database);
        self->_loadIvaCache();
    });
    return service;
}

// Called before every acquisition, so preference changes apply to the next new connection. Text
// fields fall back when missing or unreadable, the password comes from the credential store, and a
// blank series becomes "CM". The three members are replaced together under _mutex, so settingsFor
// never returns a mix of old and new values.
void MySqlService::_loadSettings() {
    const auto &preferences = PreferenceStore::instance();
    ConnectionSettings base = installationDefaults();
    base.host = readText(preferences, QStringLiteral("mysql_host"), base.host);
    base.port = int(preferences.getIntSafe(QStringLiteral("mysql_port"), 3306));
    base.user = readText(preferences, QStringLiteral("mysql_user"), QStringLiteral("root"));
    base.password = CredentialStore::instance().read(QStringLiteral("mysql_password"));
    // mysql_timeout is in seconds, 10 when absent.
    base.timeout =
        std::chrono::seconds(preferences.getIntSafe(QStringLiteral("mysql_timeout"), 10));

    ConnectionSettings restaurant = base;
    restaurant.database =
        readText(preferences, QStringLiteral("mysql_db_restaurante"), restaurante);
    // Only the restaurant database name is configurable; the photo database always uses zolmarf.
    ConnectionSettings photos = base;
    photos.database = zolmarf;

    QString serie = readText(preferences, QStringLiteral("mysql_serie"), QString()).trimmed();
    if (serie.isEmpty())
        serie = QStringLiteral("CM");

    {
        QMutexLocker lock(&_mutex);
        _settingsRestaurante = restaurant;
        _settingsZolmarf = photos;
        _serieComanda = serie;
    }
    diagnostics::line(
        QStringLiteral("DEBUG: Settings actualizados - Restaurante: Host=%1, Port=%2, DB=%3")
            .arg(restaurant.host, QString::number(restaurant.port), restaurant.database));
    diagnostics::line(
        QStringLiteral("DEBUG: Settings actualizados - Zolmarf: Host=%1, Port=%2, DB=%3")
            .arg(photos.host, QString::number(photos.port), photos.database));
}

ConnectionSettings MySqlService::settingsFor(const QString &db) const {
    QMutexLocker lock(&_mutex);
    // Any name other than restaurante gets the photo settings; poolFor below splits the same way.
    return db == restaurante ? _settingsRestaurante : _settingsZolmarf;
}

ConnectionPool &MySqlService::poolFor(const QString &db) {
    return db == restaurante ? ConnectionPool::restaurante() : ConnectionPool::zolmarf();
}

std::shared_ptr<MySqlConnection> MySqlService::_getConnection(const QString &db, int retryCount) {
    // Set once per call, so dead-connection retries, backoff sleeps and earlier waits all count
    // toward the limit.
    const QDeadlineTimer poolWaitEnd(_poolWaitLimit);
    for (;;) {
        _loadSettings();
        const ConnectionSettings settings = settingsFor(db);
        ConnectionPool &pool = poolFor(db);
        diagnostics::line(
            QStringLiteral("DEBUG: Intentando obtener conexión para %1. Pool size: %2, Max: %3")
                .arg(db)
                .arg(pool.size())
                .arg(ConnectionPool::maxConnections));

        // The claim yields an idle connection, a reservation to open a new one, or neither when
        // the pool is full.
        const ConnectionPool::Claim claim = pool.claim();
        if (claim.connection) {
            try {
                // A reused connection is validated with a round trip; on failure it is dropped
                // from the pool and the loop claims again.
                claim.connection->execute(QStringLiteral("SELECT 1;"));
                diagnostics::line(
                    QStringLiteral("DEBUG: Conexión validada y reutilizada para %1 (ID: %2)")
                        .arg(db)
                        .arg(claim.connection->id()));
                return claim.connection;
            } catch (const std::exception &error) {
                diagnostics::line(QStringLiteral("DEBUG: Conexión muerta detectada (ID: %1). "
                                                 "Eliminándola del pool. Error: %2")
                                      .arg(claim.connection->id())
                                      .arg(errorText(error)));
                pool.remove(claim.connection.get()); // closed when the claim goes out of scope
                continue;
            }
        }

        // Neither connection nor reservation: wait at most 500 ms or the remaining deadline,
        // whichever is less, then claim again; e.g. with 200 ms left the wait is 200 ms.
        if (!claim.reserved) {
            // Connections that are not given back (operations stuck on a server that stopped
            // answering) must not stop every other operation of the device for good.
            if (poolWaitEnd.hasExpired()) {
                const QString text = QStringLiteral(
                    "No hay conexiones libres con la base de datos. Intente de nuevo.");
                diagnostics::line(QStringLiteral("DEBUG: ") + text + stackTraceSuffix());
                throw AppError(text);
            }
            diagnostics::line(
                QStringLiteral(
                    "DEBUG: Límite de conexiones alcanzado (%1/%2) para %3, esperando...")
                    .arg(QString::number(pool.size()),
                         QString::number(ConnectionPool::maxConnections), db));
            pool.waitForRoom(claim.room,
                             QDeadlineTimer(qMin<qint64>(poolWaitMs, poolWaitEnd.remainingTime())));
            continue;
        }

        // A new connection: the servers of the host setting in turn, from the one that answered
        // last.
        QList<HostAddress> hosts;
        try {
            // A malformed host setting gives back the reservation before failing, so the reserved
            // slot is not lost.
            hosts = pool.tryOrder(hostlist::parse(settings.host, settings.port));
        } catch (const AppError &error) {
            pool.cancelReservation(claim.generation);
            const QString text =
                QStringLiteral("Host de la base de datos mal configurado: ") + error.message();
            diagnostics::line(QStringLiteral("DEBUG: ") + text + stackTraceSuffix());
            throw AppError(text);
        }
        QStringList tried;
        for (const HostAddress &host : std::as_const(hosts)) {
            ConnectionSettings attempt = settings;
            attempt.host = host.host;
            attempt.port = host.port;
            tried << host.toString();
            try {
                diagnostics::line(
                    QStringLiteral(
                        "DEBUG: Creando nueva conexión con: Host=%1, Port=%2, DB=%3, User=%4")
                        .arg(attempt.host, QString::number(attempt.port), attempt.database,
                             attempt.user));
                std::shared_ptr<MySqlConnection> connection = MySqlConnection::open(attempt);
                // answered records the host for the next tryOrder; addReserved hands the new
                // connection to the pool under the claim's generation.
                pool.answered(host);
                pool.addReserved(connection, claim.generation);
                diagnostics::line(QStringLiteral("DEBUG: Nueva conexión creada para %1 (ID: %2)")
                                      .arg(db)
                                      .arg(connection->id()));
                return connection;
            } catch (const std::exception &error) {
                // With three hosts, an unreachable first or second host moves on; the third, or
                // any error serverUnreachable rejects, ends the round.
                if (tried.size() < hosts.size() && serverUnreachable(error)) {
                    diagnostics::line(connectFailureText(error, attempt, false, {tried.last()}) +
                                      QStringLiteral(" Probando el siguiente servidor..."));
                    continue;
                }
                // The reservation is cancelled before throwing or sleeping, so the slot is free
                // during the backoff.
                pool.cancelReservation(claim.generation);
                const auto *appError = dynamic_cast<const AppError *>(&error);
                const bool saturated = appError && appError->code() == tooManyConnections;
                const bool retry = saturated && retryCount < maxConnectRetries;
                const QString text = connectFailureText(error, attempt, retry, tried);
                if (!retry) {
                    diagnostics::line(text + stackTraceSuffix());
                    // The rethrown AppError keeps the server's error code when there was one.
                    throw AppError(text, appError ? appError->code() : std::nullopt);
                }
                // The sleep doubles each round: retryCount 0, 1, 2 gives 500, 1000, 2000 ms; at 3
                // no retry remains.
                const int delayMs = poolWaitMs * (1 << retryCount);
                diagnostics::line(text + QStringLiteral(" Reintentando (%1/%2) después de %3ms...")
                                             .arg(retryCount + 1)
                                             .arg(maxConnectRetries)
                                             .arg(delayMs));
                QThread::msleep(delayMs);
                ++retryCount;
                // Leaves the host loop; the outer loop then re-reads the settings and claims a
                // fresh slot.
                break; // the whole acquisition again, from the first server to try
            }
        }
    }
}

void MySqlService::_releaseConnection(const std::shared_ptr<MySqlConnection> &connection,
                                      const QString &db) {
    // A connection the pool no longer holds (a reload emptied it) is closed by its last owner.
    if (connection && poolFor(db).release(connection.get()))
        diagnostics::line(QStringLiteral("DEBUG: Liberando conexión para %1 (ID: %2)")
                              .arg(db)
                              .arg(connection->id()));
}

// Runs on the database pool; once both pools are emptied, the tax reload opens a new connection
// with the just-read settings.
QFuture<void> MySqlService::reloadSettings() {
    return run([this] {
        _loadSettings();
        for (const QString &db : {restaurante, zolmarf}) {
            // takeAll returns every entry, idle and lent out, leaving the pool empty.
            for (const ConnectionPool::Entry &entry : poolFor(db).takeAll()) {
                diagnostics::line(QStringLiteral("DEBUG: Cerrando conexión del pool %1 (ID: %2)")
                                      .arg(db)
                                      .arg(entry.connection->id()));
                // An idle connection closes as the entry is dropped; one lent out is cut off
                // now and closes when its operation gives it back.
                if (entry.inUse)
                    entry.connection->interrupt();
            }
        }
        _loadIvaCache();
        diagnostics::line(
            QStringLiteral("DEBUG: Configuraciones recargadas y pools de conexiones limpiados"));
    });
}

// The cache is always overwritten, even on failure: no row or an error stores default rates as
// loaded, so _loadedIvaRates does not load again until reloadSettings runs.
void MySqlService::_loadIvaCache() {
    std::shared_ptr<MySqlConnection> connection;
    IvaRates rates;
    try {
        connection = _getConnection();
        diagnostics::line(QStringLiteral("DEBUG: Cargando tasas IVA desde la tabla iva"));
        const ResultSet result = connection->execute(
            QStringLiteral("SELECT ivag, ivar, ivaa FROM iva ORDER BY FecIva DESC LIMIT 1"));
        if (result.rows.isEmpty()) {
            diagnostics::line(
                QStringLiteral("DEBUG: Advertencia: No se encontraron tasas IVA en la tabla iva"));
        } else {
            const Row &row = result.rows.first();
            // Columns follow the SELECT: ivag, ivar, ivaa; a value toNumber cannot give becomes
            // 0.0.
            rates = {row[0].toNumber().value_or(0.0), row[1].toNumber().value_or(0.0),
                     row[2].toNumber().value_or(0.0)};
            diagnostics::line(QStringLiteral("DEBUG: Tasas IVA cacheadas: ") + rates.toString());
        }
    } catch (const std::exception &error) {
        rates = {};
        diagnostics::line(QStringLiteral("DEBUG: Error al cargar tasas IVA: ") + errorText(error) +
                          stackTraceSuffix());
    }
    {
        QMutexLocker lock(&_mutex);
        _ivaCache = rates;
    }
    // Set before the query runs, so a connection whose query threw is still given back here.
    if (connection) {
        diagnostics::line(QStringLiteral("DEBUG: Liberando conexión tras cargar IVA (ID: %1)")
                              .arg(connection->id()));
        _releaseConnection(connection);
    }
}

// Never loads: before the first load completes it returns default rates.
IvaRates MySqlService::ivaRates() const {
    QMutexLocker lock(&_mutex);
    return _ivaCache.value_or(IvaRates{});
}

// The lock is dropped before loading, since QMutex is not recursive and _loadIvaCache takes it
// itself.
IvaRates MySqlService::_loadedIvaRates() {
    {
        QMutexLocker lock(&_mutex);
        if (_ivaCache)
            return *_ivaCache;
    }
    _loadIvaCache();
    return ivaRates();
}

// Copied under the lock because _loadSettings can replace it from another thread.
QString MySqlService::_currentSerieComanda() const {
    QMutexLocker lock(&_mutex);
    return _serieComanda;
}
