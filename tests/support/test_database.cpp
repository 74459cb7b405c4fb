#include "support/test_database.h"

#include "core/credential_store.h"
#include "core/preference_store.h"
#include "db/connection_pool.h"
#include "support/mysql_service_probe.h"

#include <QCoreApplication>
#include <QFile>
#include <atomic>
#include <stdexcept>

namespace {
QString schema() {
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
    static std::atomic<int> counter = 0;
    _name = QStringLiteral("t%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    {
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
    preferences.remove(QStringLiteral("mysql_serie"));
    preferences.remove(QStringLiteral("mysql_timeout"));
    CredentialStore::instance().write(QStringLiteral("mysql_password"), device.password);
    emptyPools();
}

TestDatabase::~TestDatabase() {
    MySqlServiceProbe::waitForBackgroundWork();
    emptyPools();
    _admin->exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(_name));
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
