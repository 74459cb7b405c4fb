/*
 * Table-driven check of hostlist::parse and hostlist::normalized on the host setting: a
 * comma-separated list of hosts, each optionally followed by a port, with IPv6 addresses in
 * brackets. A valid row gives the parsed servers, the host of the first one as the client library
 * receives it, and the normalized form to store. A refused row gives the error message, which both
 * functions must throw.
 */
#include "core/app_error.h"
#include "db/host_list.h"

#include <QTest>

class TestHostList : public QObject {
    Q_OBJECT

private slots:
    void parsesTheHostSetting_data() {
        QTest::addColumn<QString>("setting");
        // The servers as "host:port" (IPv6 in brackets), or the message of the refusal.
        QTest::addColumn<QString>("servers");
        QTest::addColumn<QString>("hostOfFirst"); // as the client library gets it
        QTest::addColumn<QString>("stored");      // hostlist::normalized
        // An entry without a port takes the "mysql_port" setting, here 3310.
        QTest::newRow("one host") << "db"
                                  << "db:3310"
                                  << "db"
                                  << "db";
        // A blank setting still yields one entry, with an empty host and the default port.
        QTest::newRow("blank setting") << "  "
                                       << ":3310"
                                       << ""
                                       << "";
        // Normalizing trims the blanks but keeps a port that was written. A port added from the
        // default is never stored.
        QTest::newRow("one host with its port") << " db:3307 "
                                                << "db:3307"
                                                << "db"
                                                << "db:3307";
        QTest::newRow("list, blanks around entries")
            << " 10.0.0.4:3410 ,10.0.0.5,  db.local:3412 "
            << "10.0.0.4:3410, 10.0.0.5:3310, db.local:3412"
            << "10.0.0.4"
            << "10.0.0.4:3410, 10.0.0.5, db.local:3412";
        QTest::newRow("IPv6 in brackets") << "[::1]:3307,[fe80::1]"
                                          << "[::1]:3307, [fe80::1]:3310"
                                          << "::1"
                                          << "[::1]:3307, [fe80::1]";
        // A bare "::1" has several colons, so none of it is read as a port. It gets brackets only
        // when shown together with the default port.
        QTest::newRow("IPv6 without brackets has no port") << "::1"
                                                           << "[::1]:3310"
                                                           << "::1"
                                                           << "::1";

        // Refused rows leave the last two columns as null QStrings, which marks them invalid in
        // parsesTheHostSetting.
        const auto refused = [](const char *name, const char *setting, const char *message) {
            QTest::newRow(name) << setting << message << QString() << QString();
        };
        // Entries are counted from 1, so the empty second entry is "host 2".
        refused("empty entry", "10.0.0.4, ,10.0.0.6", "El host 2 de la lista está vacío.");
        refused("trailing comma", "10.0.0.4,", "El host 2 de la lista está vacío.");
        // 99999 is above 65535, the largest port.
        refused("port out of range", "10.0.0.4, 10.0.0.5:99999",
                "El puerto de 10.0.0.5:99999 no es válido.");
        refused("port zero", "db:0", "El puerto de db:0 no es válido.");
        refused("port not a number", "db:33o6", "El puerto de db:33o6 no es válido.");
        refused("port missing", "db:", "El puerto de db: no es válido.");
        refused("IPv6 port out of range", "[::1]:70000", "El puerto de [::1]:70000 no es válido.");
        refused("blank inside the one host", "mi servidor", "El host no puede contener espacios.");
        refused("blank inside a listed host", "db1, db 2",
                "El host 2 de la lista no puede contener espacios.");
        // The blank belongs to the host "db " before the colon, so it is refused as a blank inside
        // the host.
        refused("blank before the port", "db :3307", "El host no puede contener espacios.");
        refused("unclosed bracket", "[::1:3307", "La dirección [::1:3307 no es válida.");
        refused("empty brackets", "[]:3307", "La dirección []:3307 no es válida.");
        refused("text after the bracket", "[::1]3307", "La dirección [::1]3307 no es válida.");
        refused("port without host", ":3307", "La dirección :3307 no es válida.");
    }

    void parsesTheHostSetting() {
        QFETCH(QString, setting);
        QFETCH(QString, servers);
        QFETCH(QString, hostOfFirst);
        QFETCH(QString, stored);
        // Validity is judged by null, not empty, because the blank-setting row stores an empty but
        // non-null string.
        const bool valid = !stored.isNull();
        try {
            // 3310 stands for the mysql_port setting given to entries without a port.
            const QList<HostAddress> addresses = hostlist::parse(setting, 3310);
            QStringList shown;
            for (const HostAddress &address : addresses)
                shown << address.toString();
            QVERIFY2(valid, qPrintable(shown.join(QStringLiteral(", "))));
            QCOMPARE(shown.join(QStringLiteral(", ")), servers);
            // The host loses its brackets: "[::1]:3307" gives "::1".
            QCOMPARE(addresses.first().host, hostOfFirst);
            QCOMPARE(hostlist::normalized(setting), stored);
        } catch (const AppError &error) {
            QVERIFY2(!valid, qPrintable(error.message()));
            QCOMPARE(error.message(), servers);
            // normalized refuses the same settings that parse refuses.
            QVERIFY_THROWS_EXCEPTION(AppError, hostlist::normalized(setting));
        }
    }
};

QTEST_GUILESS_MAIN(TestHostList)
#include "tst_host_list.moc"
