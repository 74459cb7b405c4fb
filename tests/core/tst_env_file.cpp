/*
 * Checks the env file reader and the installation settings built from it. envfile::parse is driven
 * by a table of single-line cases, a missing file must throw AppError, and
 * InstallationSettings::fromFile is checked for its key mapping and its DB_TLS rules. Each
 * fromFile case writes its own installation.env into a temporary directory and closes it before
 * reading.
 */
#include "core/app_error.h"
#include "core/env_file.h"
#include "core/installation_settings.h"

#include <QTemporaryDir>
#include <QTest>

class TestEnvFile : public QObject {
    Q_OBJECT

private slots:
    void parse_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected"); // null: the key is absent

        QTest::newRow("plain") << QByteArray("MYSQL_HOST=10.0.0.2\n") << "MYSQL_HOST"
                               << "10.0.0.2";
        // Blanks around both the key and the value are trimmed.
        QTest::newRow("blanks around") << QByteArray("  MYSQL_PORT = 3307  \n") << "MYSQL_PORT"
                                       << "3307";
        // Surrounding double quotes are removed from the value.
        QTest::newRow("quoted") << QByteArray("RELAY_URL=\"https://r.example\"") << "RELAY_URL"
                                << "https://r.example";
        // The \r of CRLF line ends does not end up in the value.
        QTest::newRow("windows line ends") << QByteArray("A=1\r\nB=2\r\n") << "B"
                                           << "2";
        // Only the first '=' splits, so the rest stays in the value.
        QTest::newRow("equals inside value") << QByteArray("KEY=a=b") << "KEY"
                                             << "a=b";
        // A line starting with # is ignored, so its key stays absent.
        QTest::newRow("comment") << QByteArray("# MYSQL_HOST=x\n") << "MYSQL_HOST" << QString();
        QTest::newRow("no equals") << QByteArray("MYSQL_HOST\n") << "MYSQL_HOST" << QString();
        // An empty value is present as an empty string, unlike the null used for an absent key.
        QTest::newRow("empty value") << QByteArray("MYSQL_HOST=\n") << "MYSQL_HOST"
                                     << "";
    }

    void parse() {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const auto values = envfile::parse(content);
        // A null expected means the key must be absent; "" means present and empty.
        QCOMPARE(values.contains(key), !expected.isNull());
        if (!expected.isNull())
            QCOMPARE(values.value(key), expected);
    }

    void missingFileIsAnError() {
        QVERIFY_THROWS_EXCEPTION(AppError, envfile::read(QStringLiteral("/nonexistent/.env")));
    }

    void installationFileFillsTheSettings() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("installation.env"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("DEFAULT_DB_HOST=192.168.1.20\nRELAY_URL=https://relay.test\n"
                   "COMANDA_QR_KEY=clave ñ\n");
        file.close();

        // The comanda key is kept as the UTF-8 bytes of the value, including the ñ.
        const InstallationSettings settings = InstallationSettings::fromFile(path);
        QCOMPARE(settings.defaultDatabaseHost, QStringLiteral("192.168.1.20"));
        QCOMPARE(settings.relayUrl, QStringLiteral("https://relay.test"));
        QCOMPARE(settings.comandaQrKey, QStringLiteral("clave ñ").toUtf8());
        QCOMPARE(settings.configPasswordHash, QString()); // absent: configuration stays locked
        // With no DB_TLS keys at all, TLS stays off.
        QVERIFY(!settings.databaseTls);
    }

    void databaseTls_data() {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<bool>("required");
        QTest::addColumn<QString>("authority"); // relative to the installation file

        // Only "off" disables TLS, and "Required" shows the word is matched without regard to
        // case; a fingerprint or an authority switches TLS on even when DB_TLS says off.
        QTest::newRow("off") << QByteArray("DB_TLS=off\n") << false << QString();
        QTest::newRow("required") << QByteArray("DB_TLS=required\n") << true << QString();
        QTest::newRow("capitals") << QByteArray("DB_TLS=Required\n") << true << QString();
        // A slip of the installer never leaves the link in the clear.
        QTest::newRow("unknown word") << QByteArray("DB_TLS=si\n") << true << QString();
        QTest::newRow("fingerprint alone")
            << QByteArray("DB_TLS_FINGERPRINT=AB:CD\n") << true << QString();
        QTest::newRow("authority, though off") << QByteArray("DB_TLS=off\nDB_TLS_CA=certs/ca.pem\n")
                                               << true << QStringLiteral("certs/ca.pem");
    }

    void databaseTls() {
        QFETCH(QByteArray, lines);
        QFETCH(bool, required);
        QFETCH(QString, authority);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("installation.env"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(lines);
        file.close();

        const InstallationSettings settings = InstallationSettings::fromFile(path);
        QCOMPARE(settings.databaseTls, required);
        // The authority path is resolved against the installation file's directory, e.g.
        // certs/ca.pem becomes that directory's certs/ca.pem.
        QCOMPARE(settings.databaseTlsCa, authority.isEmpty() ? QString() : dir.filePath(authority));
    }
};

QTEST_GUILESS_MAIN(TestEnvFile)
#include "tst_env_file.moc"
