/*
 * Gives each test its own database: a name built from the process id and a counter, created and
 * dropped through an admin connection, filled from the schema file. The constructor then writes
 * the application's connection preferences and password for that database and empties the shared
 * pools, so the next connection uses them. The destructor waits for background work, empties the
 * pools and drops the database. lockWaits() counts lock-waiting transactions from the InnoDB
 * status report.
 */
#include "support/test_database.h"

#include "core/credential_store.h"
#include "core/preference_store.h"
#include "db/connection_pool.h"
#include "support/mysql_service_probe.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <atomic>
#include <stdexcept>

namespace {
QString schema() {
    // Read once per process and cached; if reading throws, initialization did not finish and the
    // next call tries again.
    static const QString text = [] {
        QFile file(QStringLiteral(ERP_SCHEMA_FILE));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("Cannot read " ERP_SCHEMA_FILE);
        return QString::fromUtf8(file.readAll());
    }();
    return text;
}
} // namespace

void TestDatabase::emptyPools() {
    ConnectionPool::restaurante().takeAll();
    ConnectionPool::zolmarf().takeAll();
}

int TestDatabase::port() {
    return TEST_DB_PORT;
}

TestDatabase::TestDatabase() {
    // Atomic so threads get distinct numbers; pid 4242's second database is "t4242_2", so
    // processes sharing the server don't collide.
    static std::atomic<int> counter = 0;
    _name = QStringLiteral("t%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    {
        // This connection is made before the database exists and is closed at the end of the
        // block; the later one is opened on the new database.
        AdminConnection server;
        server.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`; CREATE DATABASE `%1` "
                                   "CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci")
                        .arg(_name));
    }
    _admin = std::make_unique<AdminConnection>(_name);
    _admin->exec(schema());

    const ConnectionSettings device = settings();
    auto &preferences = PreferenceStore::instance();
    preferences.setString(QStringLiteral("mysql_host"), device.host);
    preferences.setInt(QStringLiteral("mysql_port"), device.port);
    preferences.setString(QStringLiteral("mysql_user"), device.user);
    preferences.setString(QStringLiteral("mysql_db_restaurante"), device.database);
    // Removed so values left by an earlier test fall back to their defaults.
    preferences.remove(QStringLiteral("mysql_serie"));
    preferences.remove(QStringLiteral("mysql_timeout"));
    CredentialStore::instance().write(QStringLiteral("mysql_password"), device.password);
    // Done after the settings change so no pooled connection to an earlier database is reused.
    emptyPools();
}

TestDatabase::~TestDatabase() {
    // Background work is waited for and the pools emptied before the drop, so this test's
    // connections are released first.
    MySqlServiceProbe::waitForBackgroundWork();
    emptyPools();
    _admin->exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(_name));
}

int TestDatabase::lockWaits() {
    // Read from the monitor's report: information_schema.INNODB_TRX is a copy that the server
    // does not refresh while it is read more often than every 0.1 s, as a polling test does.
    QStringList ours;
    // IDs of the connections whose current database is this one.
    for (const QStringList &row :
         _admin->rows(QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE DB = "
                                     "'%1'")
                          .arg(_name)))
        ours << row.first();
    // The status text is the last column of the single row returned.
    const QString report = _admin->rows(QStringLiteral("SHOW ENGINE INNODB STATUS")).first().last();
    static const QRegularExpression thread(QStringLiteral("MariaDB thread id (\\d+),"));
    int waits = 0;
    // Each section after "---TRANSACTION " is one transaction; it counts when it says LOCK WAIT
    // and its thread id is one of ours, e.g. "MariaDB thread id 17," counts only if connection 17
    // uses this database.
    for (const QString &transaction : report.split(QStringLiteral("---TRANSACTION "))) {
        const QRegularExpressionMatch match = thread.match(transaction);
        if (transaction.contains(QStringLiteral("LOCK WAIT")) && match.hasMatch() &&
            ours.contains(match.captured(1)))
            ++waits;
    }
    return waits;
}

ConnectionSettings TestDatabase::settings() const {
    ConnectionSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = TEST_DB_PORT;
    settings.user = QStringLiteral(TEST_DB_USER);
    settings.password = QStringLiteral(TEST_DB_PASSWORD);
    settings.database = _name;
    return settings;
}
