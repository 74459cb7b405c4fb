#pragma once

#include "db/connection_settings.h"
#include "models/iva_rates.h"
#include "models/user.h"

#include <QFuture>
#include <QMutex>
#include <chrono>
#include <memory>
#include <optional>

class MySqlConnection;
class ConnectionPool;

// The one gateway to the ERP's database. Every operation returns a QFuture and runs as plain
// blocking code on the database thread pool: acquire a pooled connection, run the statements,
// give the connection back whatever happens.
//
// Instances are cheap (each screen makes its own): the connections live in two process-wide
// pools. An instance keeps only its copy of the settings and its caches, and stays alive while
// one of its operations runs.
class MySqlService : public std::enable_shared_from_this<MySqlService> {
public:
    static inline const QString restaurante = QStringLiteral("restaurante");
    static inline const QString zolmarf = QStringLiteral("zolmarf");

    // Never blocks: settings and tax rates load in the background.
    static std::shared_ptr<MySqlService> create();
    ~MySqlService();

    // Completes when the loading started by create() is done.
    QFuture<void> initialized() const { return _initialization; }

    // Re-reads the settings and empties both pools: idle connections close now; connections
    // lent out fail their next statement and close when given back.
    QFuture<void> reloadSettings();
    IvaRates ivaRates() const;

    // Staff
    QFuture<User> login(const QString &rifper);
    QFuture<void> updatePersonalData(const QString &codper, const QString &dirper,
                                     const QString &nomper, const QString &telper);

    // Notifications
    // Longest a relay call may take, so a relay that never answers cannot hold a screen.
    static constexpr std::chrono::seconds relayTimeLimit{15};
    // Sends `message` to `phone` through the notification relay of the installation
    // (RELAY_URL); fails unless the relay confirms.
    QFuture<void> sendWhatsAppMessage(const QString &phone, const QString &message);

private:
    friend class MySqlServiceProbe; // tests and benchmarks reach the pool directly
    class Lease;

    MySqlService();

    template<typename Body>
    auto run(Body body);

    void _loadSettings();
    std::shared_ptr<MySqlConnection> _getConnection(const QString &db = restaurante,
                                                    int retryCount = 0);
    void _releaseConnection(const std::shared_ptr<MySqlConnection> &connection,
                            const QString &db = restaurante);
    void _loadIvaCache();
    static QFuture<void> _sendToRelay(const QString &relayUrl, const QString &phone,
                                      const QString &message, std::chrono::seconds timeLimit);

    ConnectionSettings settingsFor(const QString &db) const;
    static ConnectionPool &poolFor(const QString &db);

    mutable QMutex _mutex; // guards the settings, the series and the tax cache
    ConnectionSettings _settingsRestaurante;
    ConnectionSettings _settingsZolmarf;
    QString _serieComanda;
    std::optional<IvaRates> _ivaCache;
    QFuture<void> _initialization;
};
