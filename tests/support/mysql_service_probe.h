#pragma once

#include "services/mysql_service_internal.h"

#include <memory>

// Reaches the connection pool of a MySqlService the way its operations do, so tests and
// benchmarks can hold connections and observe acquisition directly.
class MySqlServiceProbe {
public:
    static std::shared_ptr<MySqlConnection> acquire(MySqlService &service,
                                                    const QString &db = MySqlService::restaurante) {
        return service._getConnection(db);
    }
    static void release(MySqlService &service, const std::shared_ptr<MySqlConnection> &connection,
                        const QString &db = MySqlService::restaurante) {
        service._releaseConnection(connection, db);
    }
    static ConnectionSettings loadSettings(MySqlService &service, const QString &db) {
        service._loadSettings();
        return service.settingsFor(db);
    }
    static void waitForBackgroundWork() { databaseThreadPool().waitForDone(); }
    // The relay call with a given address and time limit.
    static QFuture<void> sendToRelay(const QString &relayUrl, const QString &phone,
                                     const QString &message, std::chrono::seconds timeLimit) {
        return MySqlService::_sendToRelay(relayUrl, {}, phone, message, timeLimit);
    }
    static QDateTime parseFechaHora(const Value &fecha, const Value &hora) {
        return MySqlService::_parseFechaHora(fecha, hora);
    }
    static QString serieComanda(MySqlService &service) {
        service._loadSettings();
        QMutexLocker lock(&service._mutex);
        return service._serieComanda;
    }
};
