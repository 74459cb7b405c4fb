/*
 * Tests MySqlService's restaurant connection pool against a live test MySQL server: reuse and
 * validation of released connections, the cap with waiting and its time limit, replacement of
 * killed connections, connect error messages, retries while the server is full, failover across
 * host lists, settings read from the preferences, and the closing of connections on reload. init
 * builds a fresh TestDatabase, a DiagnosticsCapture and a MySqlService for each test, then empties
 * the pools and clears the console, so every case starts with no pooled connection and no log
 * lines. Most checks read the debug lines the service writes, as captured by `console`.
 * MySqlServiceProbe reaches the service's acquire, release, settings and series, and cleanup
 * destroys the service before the capture and the database.
 */
#include "core/credential_store.h"
#include "core/preference_store.h"
#include "db/connection_pool.h"
#include "db/mysql_connection.h"
#include "support/database_relay.h"
#include "support/diagnostics_capture.h"
#include "support/mysql_service_probe.h"
#include "support/test_database.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <optional>

using Connection = std::shared_ptr<MySqlConnection>;
// Registers IvaRates so it can be a QTest data column.
Q_DECLARE_METATYPE(IvaRates)

class TestConnectionPool : public QObject {
    Q_OBJECT

    std::optional<TestDatabase> db;
    // Optional so init can build a new one for each test and cleanup can destroy it.
    std::optional<DiagnosticsCapture> console;
    std::shared_ptr<MySqlService> service;

    // Goes through the probe, since the test drives the pool directly and not through service
    // operations.
    Connection acquire() { return MySqlServiceProbe::acquire(*service); }
    void release(const Connection &connection) { MySqlServiceProbe::release(*service, connection); }

    // IDs of the server threads of the application's user, joined with commas into the single
    // aggregate row; callers take an empty result to mean none are left.
    QString processList() {
        return db->admin()
            .rows(QStringLiteral("SELECT GROUP_CONCAT(ID) FROM information_schema.PROCESSLIST "
                                 "WHERE USER = '%1'")
                      .arg(db->settings().user))
            .first()
            .first();
    }

    bool serverHasConnection(quint64 id) {
        // Splitting before comparing matches whole IDs only, so 12 does not match 123.
        return processList().split(QLatin1Char(',')).contains(QString::number(id));
    }

    // Fills the server up to its (lowest possible) connection limit with the application's
    // account; the test's root connection keeps the slot reserved for administrators.
    // Dropping the result frees the server again.
    std::shared_ptr<void> saturateServer() {
        // Connections closed by earlier cases may still be leaving the server.
        const QDeadlineTimer settled(5000);
        // Polls every 20 ms for up to 5 s, then goes on regardless.
        while (!processList().isEmpty() && !settled.hasExpired())
            QThread::msleep(20);
        // Lowers the global limit, then opens connections as the application's user until the
        // server answers 1040 (too many connections); other errors abort the test.
        db->admin().exec(QStringLiteral("SET GLOBAL max_connections = 10"));
        auto held = std::make_shared<std::vector<std::unique_ptr<MySqlConnection>>>();
        for (int i = 0; i < 20; ++i) {
            try {
                held->push_back(MySqlConnection::open(db->settings()));
            } catch (const AppError &error) {
                if (error.code() == 1040)
                    break;
                throw;
            }
        }
        // A null pointer with a deleter: the deleter runs when the last copy is dropped, closing
        // the held connections before raising the limit again; it uses `this` and db, so it must
        // be dropped before cleanup resets db.
        return std::shared_ptr<void>(nullptr, [this, held](void *) {
            held->clear();
            db->admin().exec(QStringLiteral("SET GLOBAL max_connections = 100"));
        });
    }

    // The servers that acquisitions tried to open a connection to, as "host:port", in order.
    QStringList serversTried() {
        // Built once and anchored at the start of a line; captures the host up to the comma and
        // the port digits.
        static const QRegularExpression attempt(
            QStringLiteral("^DEBUG: Creando nueva conexión con: Host=([^,]*), Port=(\\d+),"));
        QStringList servers;
        for (const QString &line : console->lines()) {
            const QRegularExpressionMatch match = attempt.match(line);
            // Lines are scanned in capture order, so the list shows the order of attempts.
            if (match.hasMatch())
                servers << match.captured(1) + QLatin1Char(':') + match.captured(2);
        }
        return servers;
    }

    // Message of a failed acquisition.
    QString acquisitionFailure() {
        try {
            // Releases at once on success and returns an empty string, so a caller expecting a
            // failure gets an empty message if none occurs.
            release(acquire());
        } catch (const AppError &error) {
            return error.message();
        }
        return {};
    }

private slots:
    void init() {
        db.emplace();
        console.emplace();
        service = MySqlService::create();
        // Waits for the start-up work, which may open connections, then empties the pools and
        // clears the log so counts see only the test's own activity.
        await(service->initialized());
        TestDatabase::emptyPools();
        console->clear();
    }

    void cleanup() {
        // The service is destroyed before the capture and the database it depends on.
        service.reset();
        console.reset();
        db.reset();
    }

    void twoAtOnceOpenTwoThenTheFirstIsReused() {
        Connection first = acquire();
        Connection second = acquire();
        // Two held at once must be distinct connections, each logged as newly created.
        QVERIFY(first != second);
        QCOMPARE(console->linesContaining(QStringLiteral("DEBUG: Nueva conexión creada")).size(),
                 2);
        release(first);
        release(second);

        console->clear();
        Connection third = acquire();
        // With two idle entries, the one released first is handed out, and it is logged as
        // validated once with its ID.
        QCOMPARE(third, first);
        QCOMPARE(console
                     ->linesContaining(
                         QStringLiteral(
                             "DEBUG: Conexión validada y reutilizada para restaurante (ID: %1)")
                             .arg(first->id()))
                     .size(),
                 1);
        release(third);
    }

    void sixthWaitsForARelease() {
        std::vector<Connection> held;
        for (int i = 0; i < 5; ++i)
            held.push_back(acquire());
        // Runs on another thread because it blocks until a connection is released.
        auto sixth = QtConcurrent::run([this] { return acquire(); });
        // The log shows the pool full at 5 of 5 and the caller waiting.
        QVERIFY(console->waitFor(QStringLiteral(
            "DEBUG: Límite de conexiones alcanzado (5/5) para restaurante, esperando...")));
        QVERIFY(!sixth.isFinished());

        release(held[2]);
        const Connection got = await(sixth);
        // The waiting caller receives the released entry rather than a newly opened connection.
        QCOMPARE(got, held[2]); // the freed entry, not a sixth connection
        for (const Connection &connection : held)
            release(connection);
    }

    void exhaustedPoolGivesUpAfterItsWaitLimit() {
        std::vector<Connection> held;
        // Holds the whole pool; the second service's failure below shows it draws from these same
        // connections.
        for (int i = 0; i < ConnectionPool::maxConnections; ++i)
            held.push_back(acquire());
        // A service whose acquisitions wait at most one second for a free connection.
        const auto impatient = MySqlService::create(std::chrono::seconds(1));
        await(impatient->initialized()); // its tax rates could not be loaded: no connection
        console->clear();

        QElapsedTimer clock;
        clock.start();
        // The login fails with the pool's message wrapped in the login error.
        QCOMPARE(failureOf(impatient->login(QStringLiteral("V1"))),
                 QStringLiteral("Error al iniciar sesión: Exception: No hay conexiones libres con "
                                "la base de datos. Intente de nuevo."));
        // The failure comes only after the whole one-second wait, and the log shows that it
        // waited.
        QVERIFY(clock.elapsed() >= 1000);
        QVERIFY(!console->linesContaining(QStringLiteral("esperando...")).isEmpty());

        release(held[0]); // a connection given back serves again
        // Once an entry is back, the impatient service acquires it.
        release(MySqlServiceProbe::acquire(*impatient));
        for (const Connection &connection : held)
            release(connection);
    }

    void killedConnectionIsReplacedUnnoticed() {
        Connection victim = acquire();
        const quint64 victimId = victim->id();
        release(victim);
        // Drops the last local owner, so only the pool holds the connection when the server kills
        // it.
        victim.reset();
        db->admin().exec(QStringLiteral("KILL %1").arg(victimId));

        // Inserts a staff row, then logs in; the login gets the killed connection from the pool,
        // detects it and succeeds on a replacement.
        const User user = [&] {
            db->admin().exec(QStringLiteral("INSERT INTO personal (codper, nomper, rifper, tipper) "
                                            "VALUES ('01', 'Ana', 'V1', '1')"));
            return await(service->login(QStringLiteral("V1")));
        }();
        QCOMPARE(user.nomper, QStringLiteral("Ana"));
        // The dead connection is reported once, with its ID.
        QCOMPARE(
            console
                ->linesContaining(
                    QStringLiteral(
                        "DEBUG: Conexión muerta detectada (ID: %1). Eliminándola del pool. Error: ")
                        .arg(victimId))
                .size(),
            1);
    }

    void connectFailuresSayWhatWentWrong_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("hosts");    // "mysql_host" when not empty
        QTest::addColumn<QString>("expected"); // regular expression of the whole message

        // Each row sets one setting to a wrong value and matches the complete message of the
        // failed acquisition.
        QTest::newRow("wrong password")
            << QStringLiteral("mysql_password") << QStringLiteral("incorrecta") << QString()
            << QStringLiteral("^DEBUG: Error MySQL: Access denied for user .* \\(Código: 1045\\)"
                              "\nAcceso denegado\\. Verifica usuario/contraseña\\.$");
        QTest::newRow("unknown database")
            << QStringLiteral("mysql_db_restaurante") << QStringLiteral("no_existe") << QString()
            << QStringLiteral("^DEBUG: Error MySQL: Unknown database 'no_existe' \\(Código: 1049\\)"
                              "\nBase de datos \"no_existe\" no encontrada\\.$");
        // A server text with a placeholder sign comes through as it is.
        QTest::newRow("unknown database named like a placeholder")
            << QStringLiteral("mysql_db_restaurante") << QStringLiteral("no_%1") << QString()
            << QStringLiteral("^DEBUG: Error MySQL: Unknown database 'no_%1' \\(Código: 1049\\)"
                              "\nBase de datos \"no_%1\" no encontrada\\.$");
        // Port 1 has no listener; the client reports either connect error code.
        QTest::newRow("nobody listening")
            << QStringLiteral("mysql_port") << QStringLiteral("1") << QString()
            << QStringLiteral("^DEBUG: Error MySQL: .* \\(Código: 200[23]\\)"
                              "\nNo se puede conectar al servidor en 127\\.0\\.0\\.1:1\\.$");
        // Several hosts: each is tried once, and the message names them all.
        QTest::newRow("no host of the list listening")
            << QStringLiteral("mysql_port") << QStringLiteral("1")
            << QStringLiteral("127.0.0.1, localhost:1")
            << QStringLiteral("^DEBUG: Error MySQL: .* \\(Código: 200[23]\\)"
                              "\nNo se puede conectar a ninguno de los servidores: "
                              "127\\.0\\.0\\.1:1, localhost:1\\.$");
        // What every node would answer alike ends the round: the third host is not tried. (The
        // lists name no server that answered before, so they are tried in their order.)
        QTest::newRow("wrong password after a host not listening")
            << QStringLiteral("mysql_password") << QStringLiteral("incorrecta")
            << QStringLiteral("127.0.0.1:1, localhost, 127.0.0.1:2")
            << QStringLiteral("^DEBUG: Error MySQL: Access denied .* \\(Código: 1045\\)"
                              "\nAcceso denegado\\. Verifica usuario/contraseña\\."
                              "\nServidores probados: 127\\.0\\.0\\.1:1, localhost:%1\\.$")
                   .arg(TestDatabase::port());
        // An empty entry between commas is reported by its position in the list.
        QTest::newRow("host list edited by hand")
            << QStringLiteral("mysql_port") << QString::number(TestDatabase::port())
            << QStringLiteral("127.0.0.1,,localhost")
            << QStringLiteral("^Host de la base de datos mal configurado: El host 2 de la lista "
                              "está vacío\\.$");
    }

    void connectFailuresSayWhatWentWrong() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, hosts);
        QFETCH(QString, expected);
        // The host list is stored before the row's own setting.
        if (!hosts.isEmpty())
            PreferenceStore::instance().setString(QStringLiteral("mysql_host"), hosts);
        // The password goes to the credential store, the port as an integer, and any other key as
        // a string.
        if (key == QStringLiteral("mysql_password"))
            CredentialStore::instance().write(key, value);
        else if (key == QStringLiteral("mysql_port"))
            PreferenceStore::instance().setInt(key, value.toInt());
        else
            PreferenceStore::instance().setString(key, value);

        const QString message = acquisitionFailure();
        QVERIFY2(QRegularExpression(expected).match(message).hasMatch(), qPrintable(message));
        // The message is logged exactly once, followed by a stack trace.
        QCOMPARE(console->linesContaining(message + QStringLiteral("\nStackTrace: ")).size(), 1);
        // A failed acquisition leaves no entry in the pool.
        QCOMPARE(ConnectionPool::restaurante().size(), 0); // nothing leaked into the pool
    }

    void saturatedServerIsRetriedWithGrowingWaits() {
        // The server stays full until the end of this test, when `saturation` is dropped.
        auto saturation = saturateServer();

        QElapsedTimer clock;
        clock.start();
        const QString message = acquisitionFailure();
        QVERIFY2(message.endsWith(QStringLiteral(
                     " (Código: 1040)\nDemasiadas conexiones. Límite de reintentos alcanzado.")),
                 qPrintable(message));
        // 3500 ms is the sum of the three waits: 500 + 1000 + 2000.
        QVERIFY(clock.elapsed() >= 3500);
        // Three retries, each wait double the one before.
        const QStringList retries = console->linesContaining(QStringLiteral(" Reintentando ("));
        QCOMPARE(retries.size(), 3);
        QVERIFY(retries[0].endsWith(
            QStringLiteral("\nDemasiadas conexiones. Reintentando (1/3) después de 500ms...")));
        QVERIFY(retries[1].endsWith(QStringLiteral("Reintentando (2/3) después de 1000ms...")));
        QVERIFY(retries[2].endsWith(QStringLiteral("Reintentando (3/3) después de 2000ms...")));
    }

    void saturationThatEndsDuringTheWaitsIsOvercome() {
        auto saturation = saturateServer();
        // Acquires on another thread; once the first retry is logged the server is freed, and the
        // acquisition succeeds within the remaining retries.
        auto acquisition = QtConcurrent::run([this] { return acquire(); });
        QVERIFY(console->waitFor(QStringLiteral("Reintentando (1/3)")));
        saturation.reset();
        release(await(acquisition));
        // The retry limit is never reached.
        QVERIFY(console->linesContaining(QStringLiteral("Límite de reintentos")).isEmpty());
    }

    // The nodes of a cluster: an acquisition starts with the host that answered last and moves
    // on, wrapping around, only when it does not answer.
    void hostListStaysWithTheNodeThatAnswered() {
        auto &preferences = PreferenceStore::instance();
        const QString closed = QStringLiteral("127.0.0.1:1");
        const QString server = QStringLiteral("127.0.0.1:%1").arg(TestDatabase::port());
        // A node that reaches the test server while it exists and stops answering once destroyed.
        auto node = std::make_unique<DatabaseRelay>();
        const QString relayed = node->address();

        // The closed port comes first, so the first acquisition fails there and then connects
        // through the relay, logging one move to the next host.
        preferences.setString(QStringLiteral("mysql_host"), closed + QStringLiteral(",") + relayed);
        release(acquire());
        QCOMPARE(serversTried(), QStringList({closed, relayed}));
        QCOMPARE(console
                     ->linesContaining(QStringLiteral("\nNo se puede conectar al servidor en "
                                                      "127.0.0.1:1. Probando el siguiente "
                                                      "servidor..."))
                     .size(),
                 1);

        // A reload with another list keeps the node while the list still names it.
        preferences.setString(QStringLiteral("mysql_host"),
                              QStringList({server, closed, relayed}).join(QStringLiteral(", ")));
        // Emptying the pools forces a new connection; only the relay is tried, although the server
        // is listed first, because it answered last.
        TestDatabase::emptyPools();
        console->clear();
        release(acquire());
        QCOMPARE(serversTried(), QStringList({relayed}));

        // Its node dies: the pooled connection fails its check, the next host of the list (after
        // wrapping around) takes over, and stays.
        node.reset();
        console->clear();
        release(acquire());
        QCOMPARE(
            console->linesContaining(QStringLiteral("DEBUG: Conexión muerta detectada")).size(), 1);
        QCOMPARE(serversTried(), QStringList({relayed, server}));

        TestDatabase::emptyPools();
        console->clear();
        release(acquire());
        // The next new connection starts with the server that answered last.
        QCOMPARE(serversTried(), QStringList({server}));
    }

    void settingsComeFromThePreferences_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("expected");
        // A port stored as text is parsed; text that is not a number gives 3306.
        QTest::newRow("text seeded at first start") << QStringLiteral("3308") << 3308;
        QTest::newRow("text not a number") << QStringLiteral("abc") << 3306;
    }

    void settingsComeFromThePreferences() {
        QFETCH(QString, port);
        QFETCH(int, expected);
        PreferenceStore::instance().setString(QStringLiteral("mysql_port"), port);

        // Both databases take host, port and password from the same preferences; the photo
        // database name is fixed.
        const ConnectionSettings restaurant =
            MySqlServiceProbe::loadSettings(*service, MySqlService::restaurante);
        const ConnectionSettings photos =
            MySqlServiceProbe::loadSettings(*service, MySqlService::zolmarf);
        QCOMPARE(restaurant.port, expected);
        QCOMPARE(restaurant.database, db->name());
        QCOMPARE(photos.port, expected);
        QCOMPARE(photos.database, QStringLiteral("zolmarf"));
        QCOMPARE(photos.password, db->settings().password);
        // The log line for the photo settings carries the parsed port.
        QVERIFY(console->waitFor(
            QStringLiteral(
                "DEBUG: Settings actualizados - Zolmarf: Host=127.0.0.1, Port=%1, DB=zolmarf")
                .arg(expected)));
        // The password must not appear in any captured line.
        for (const QString &line : console->lines())
            QVERIFY2(!line.contains(db->settings().password), qPrintable(line));
    }

    // The stored series is trimmed; blank or absent gives "CM".
    void blankSeriesFallsBackToCM_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blanks") << QStringLiteral("   ") << QStringLiteral("CM");
        QTest::newRow("padded") << QStringLiteral(" A ") << QStringLiteral("A");
        QTest::newRow("absent") << QString() << QStringLiteral("CM");
    }

    void blankSeriesFallsBackToCM() {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        // A null string leaves the preference unset, so "absent" differs from "blanks".
        if (!stored.isNull())
            PreferenceStore::instance().setString(QStringLiteral("mysql_serie"), stored);
        QCOMPARE(MySqlServiceProbe::serieComanda(*service), expected);
    }

    void ivaRatesComeFromTheLatestRow_data() {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<IvaRates>("expected");
        QTest::newRow("empty table") << QString() << IvaRates{};
        // The row with the latest FecIva wins, although it is neither first nor last inserted.
        QTest::newRow("latest by date")
            << QStringLiteral("(12, 8, 15, '2020-01-01'), (16, 8, 31, '2024-06-01'), "
                              "(14, 7, 20, '2022-01-01')")
            << IvaRates{16.0, 8.0, 31.0};
        // A NULL rate is read as 0.
        QTest::newRow("NULL rate counts as zero")
            << QStringLiteral("(16, NULL, 31, '2024-06-01')") << IvaRates{16.0, 0.0, 31.0};
    }

    void ivaRatesComeFromTheLatestRow() {
        QFETCH(QString, rows);
        QFETCH(IvaRates, expected);
        if (!rows.isEmpty())
            db->admin().exec(QStringLiteral("INSERT INTO iva (ivag, ivar, ivaa, FecIva) VALUES ") +
                             rows);

        // A new service, so its start-up reads the rows just inserted.
        const auto fresh = MySqlService::create();
        await(fresh->initialized());
        QCOMPARE(fresh->ivaRates(), expected);
        // An empty table logs a warning; otherwise the cached rates are logged in
        // IvaRates::toString form.
        if (rows.isEmpty())
            QCOMPARE(console
                         ->linesContaining(QStringLiteral(
                             "DEBUG: Advertencia: No se encontraron tasas IVA en la tabla iva"))
                         .size(),
                     1);
        else
            QCOMPARE(console
                         ->linesContaining(QStringLiteral("DEBUG: Tasas IVA cacheadas: ") +
                                           expected.toString())
                         .size(),
                     1);
    }

    void unreachableDatabaseGivesZeroRates() {
        // Port 1 makes the start-up load fail; the rates stay at their default value and one error
        // line is logged.
        PreferenceStore::instance().setInt(QStringLiteral("mysql_port"), 1);
        const auto fresh = MySqlService::create();
        await(fresh->initialized());
        QCOMPARE(fresh->ivaRates(), IvaRates{});
        QCOMPARE(
            console->linesContaining(QStringLiteral("DEBUG: Error al cargar tasas IVA: ")).size(),
            1);
    }

    void releaseAfterReloadIsSilentAndCloses() {
        Connection lent = acquire();
        const quint64 id = lent->id();
        // Reloads the settings while a connection is lent out.
        await(service->reloadSettings());
        console->clear();

        // Giving back a connection from before the reload logs nothing.
        release(lent);
        QVERIFY(console->lines().isEmpty());
        lent.reset(); // the last owner closes it
        // Polls until the server no longer lists the connection.
        QTRY_VERIFY(!serverHasConnection(id));
    }

    void reloadDuringARunningStatementCutsItOff() {
        Connection idle = acquire();
        Connection busy = acquire();
        const quint64 idleId = idle->id();
        const quint64 busyId = busy->id();
        // The idle connection goes back to the pool while `busy` stays lent.
        release(idle);
        idle.reset();

        // The scope guard gives `busy` back whether the statement returns or throws.
        auto statement = QtConcurrent::run([this, busy]() mutable {
            const auto giveBack = qScopeGuard([&] { release(busy); });
            busy->execute(QStringLiteral("SELECT SLEEP(10)"));
        });
        // Waits until the server shows the statement running.
        QTRY_VERIFY(db->admin().isRunning(QStringLiteral("SELECT SLEEP(10)")));

        QElapsedTimer clock;
        clock.start();
        // The reload closes both connections of the pool, cutting off the running SLEEP; its
        // failure surfaces from waitForFinished.
        await(service->reloadSettings());
        try {
            statement.waitForFinished();
            QFAIL("the statement should fail");
        } catch (const AppError &error) {
            QVERIFY(error.code() >= 2000); // a client-side connection error
        }
        // Well under the 10-second sleep, so the statement was interrupted rather than finishing.
        QVERIFY(clock.elapsed() < 5000);
        // One closing line for each of the two connections.
        QCOMPARE(
            console
                ->linesContaining(QStringLiteral("DEBUG: Cerrando conexión del pool restaurante"))
                .size(),
            2);
        // Drops the test's own reference so the server can release both threads.
        busy.reset();
        QTRY_VERIFY(!serverHasConnection(idleId));
        QTRY_VERIFY(!serverHasConnection(busyId));

        // The next operation opens a fresh connection with the current settings.
        const Connection next = acquire();
        // Neither closed connection is reused.
        QVERIFY(next->id() != idleId && next->id() != busyId);
        release(next);
    }
};

// Runs the tests under a QCoreApplication with no GUI; the .moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_GUILESS_MAIN(TestConnectionPool)
#include "tst_connection_pool.moc"
