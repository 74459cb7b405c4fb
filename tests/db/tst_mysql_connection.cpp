/*
 * Runs MySqlConnection against a real database that is rebuilt for every test, so tables made
 * through db->admin() never carry over from one test to the next. Each test opens its own
 * connection from the database settings and runs statements through execute. It then checks the
 * ResultSet rows, affectedRows and insertId, the Value kind each column type decodes into, and the
 * AppError codes that server and client failures carry. Tests that need a shorter read limit copy
 * the settings, change timeout and open the connection themselves. The last test calls interrupt
 * from the main thread while a worker thread is blocked in execute.
 */
#include "core/app_error.h"
#include "db/mysql_connection.h"
#include "support/test_database.h"

#include <QElapsedTimer>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>
#include <optional>

using namespace std::chrono_literals;

class TestMySqlConnection : public QObject {
    Q_OBJECT

    std::optional<TestDatabase> db;

    // Each call opens a separate connection, and its unique_ptr is destroyed when the test slot
    // returns, before cleanup resets db.
    std::unique_ptr<MySqlConnection> connect() { return MySqlConnection::open(db->settings()); }

private slots:
    // QtTest calls init before every test function and cleanup after it, so each test starts on a
    // new TestDatabase.
    void init() { db.emplace(); }
    void cleanup() { db.reset(); }

    // Reads the session variables back from the server rather than trusting the settings that were
    // asked for.
    void sessionUsesUtf8mb4() {
        const auto connection = connect();
        const Row row = connection
                            ->execute(QStringLiteral("SELECT @@character_set_client AS client, "
                                                     "@@collation_connection AS collation"))
                            .rows.first();
        QCOMPARE(row[u"client"].toText(), QStringLiteral("utf8mb4"));
        QCOMPARE(row[u"collation"].toText(), QStringLiteral("utf8mb4_general_ci"));
    }

    void readsEveryColumnKind() {
        // One exec call takes both the CREATE and the INSERT, separated by a semicolon.
        db->admin().exec(QStringLiteral(
            "CREATE TABLE kinds (n INT NULL, i INT, u BIGINT UNSIGNED, r DOUBLE, d DECIMAL(15,2), "
            "t VARCHAR(50), b BLOB, dt DATE, ts DATETIME, tm TIME, neg TIME);"
            "INSERT INTO kinds VALUES (NULL, -7, 18446744073709551615, 2.5, 12.50, 'ñandú 🍔', "
            "x'00FF41', '2026-01-31', '2026-12-16 13:45:07', '30:15:00', '-01:30:00')"));
        const auto connection = connect();
        const ResultSet result = connection->execute(QStringLiteral("SELECT * FROM kinds"));
        QCOMPARE(result.rows.size(), 1);
        const Row &row = result.rows.first();

        QVERIFY(row[u"n"].isNull());
        QCOMPARE(row[u"n"].toText(), QString());
        QCOMPARE(row[u"i"], Value(qint64(-7)));
        // The unsigned maximum 2^64−1 is above qint64's maximum 2^63−1, so it comes back as
        // decimal text, not as an integer.
        QCOMPARE(row[u"u"], Value(Value::Decimal{QStringLiteral("18446744073709551615")}));
        QCOMPARE(row[u"r"], Value(2.5));
        QCOMPARE(row[u"d"], Value(Value::Decimal{QStringLiteral("12.50")}));
        // A Decimal keeps its scale as text ("12.50"), while toNumber turns it into the double
        // 12.5.
        QCOMPARE(row[u"d"].toNumber(), 12.5);
        QCOMPARE(row[u"t"], Value(QStringLiteral("ñandú 🍔")));
        QCOMPARE(row[u"b"], Value(QByteArray("\x00\xff\x41", 3)));
        QCOMPARE(row[u"dt"], Value(QDate(2026, 1, 31)));
        QCOMPARE(row[u"ts"], Value(QDateTime(QDate(2026, 12, 16), QTime(13, 45, 7))));
        // TIME values can exceed a day: 30:15:00 is 30 hours and 15 minutes, which no time of day
        // can hold, hence a Duration.
        QCOMPARE(row[u"tm"], Value(Value::Duration(30h + 15min)));
        QCOMPARE(row[u"neg"], Value(Value::Duration(-(1h + 30min))));
        QCOMPARE(row[u"neg"].toText(), QStringLiteral("-01:30:00"));
        // By position, in select order.
        QCOMPARE(row[1], row[u"i"]);
        // A column name not in the result throws instead of giving a null Value.
        QVERIFY_THROWS_EXCEPTION(AppError, row[u"missing"]);
    }

    // Texts of every length, many to a result: those longer than the column's buffer, those
    // that fill several of the blocks texts are decoded into, empty ones and NULL. A text
    // changed by its reader leaves every other text as it was.
    void readsTextsOfEveryLength() {
        db->admin().exec(QStringLiteral("CREATE TABLE texts (id INT PRIMARY KEY, t TEXT NULL, "
                                        "v VARCHAR(10) NULL)"));
        const auto connection = connect();
        // Row id: NULL for every 50th, empty for every 10th, else of 1 to 3000 pieces.
        const auto textOf = [](int id) -> Value {
            if (id % 50 == 7)
                return {};
            if (id % 10 == 3)
                return QString();
            // Because 7 % 10 is never 3, the NULL ids and the empty ids never overlap.
            return QStringLiteral("ñ🍔%1").arg(id).repeated(1 + id * id % 3000);
        };
        const int count = 400;
        for (int id = 0; id < count; ++id)
            connection->execute(QStringLiteral("INSERT INTO texts VALUES (?, ?, ?)"),
                                {id, textOf(id), QStringLiteral("é")});
        const ResultSet result =
            connection->execute(QStringLiteral("SELECT t, v FROM texts ORDER BY id"));
        QCOMPARE(result.rows.size(), count);
        // Row 1 holds "ñ🍔1" twice (1 + 1 % 3000 = 2). This copy is changed here, before the loop
        // below checks that row 1 still equals textOf(1).
        QString changed = result.rows.at(1)[0].toText();
        changed.append(QStringLiteral("!"));
        changed[0] = u'x';
        for (int id = 0; id < count; ++id) {
            const Row &row = result.rows.at(id);
            QCOMPARE(row[0], textOf(id));
            QCOMPARE(row[1], Value(QStringLiteral("é")));
        }
        // The changed copy is the original with its first character replaced by 'x' and '!'
        // appended.
        QCOMPARE(changed, QLatin1Char('x') + textOf(1).toText().mid(1) + QLatin1Char('!'));
    }

    // Binds one parameter of each Value kind in column order and reads the row back. Each bound
    // value must come back equal to what was sent.
    void bindsEveryParameterKind() {
        db->admin().exec(QStringLiteral(
            "CREATE TABLE params (id INT AUTO_INCREMENT PRIMARY KEY, n INT NULL, i BIGINT, "
            "r DOUBLE, d DECIMAL(15,2), t TEXT, b BLOB, dt DATE, ts DATETIME, tm TIME)"));
        const auto connection = connect();
        const std::vector<Value> values{nullptr,
                                        qint64(-9000000000),
                                        0.125,
                                        Value::Decimal{QStringLiteral("99999999.99")},
                                        QStringLiteral("comilla ' y \\ ñ"),
                                        QByteArray("\x00\x01", 2),
                                        QDate(2024, 2, 29),
                                        QDateTime(QDate(2026, 3, 1), QTime(0, 0, 1)),
                                        Value::Duration(-(100h + 1s))};
        const ResultSet insert =
            connection->execute(QStringLiteral("INSERT INTO params (n, i, r, d, t, b, dt, ts, tm) "
                                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                values);
        QCOMPARE(insert.affectedRows, 1u);
        // The table was created by this test on a new database, so the first AUTO_INCREMENT id is
        // 1.
        QCOMPARE(insert.insertId, 1u);

        const Row row = connection
                            ->execute(QStringLiteral("SELECT n, i, r, d, t, b, dt, ts, tm "
                                                     "FROM params WHERE id = ?"),
                                      {1})
                            .rows.first();
        for (size_t i = 0; i < values.size(); ++i)
            QCOMPARE(row[qsizetype(i)], values[i]);
    }

    void repeatedStatementIsPreparedOnce() {
        const auto connection = connect();
        const QString status = QStringLiteral("SHOW SESSION STATUS LIKE 'Com_stmt_prepare'");
        // Reads the session counter of statement prepares. Column 1 of SHOW STATUS holds the
        // value, and value() throws if it is not an integer.
        const auto prepares = [&] {
            return connection->execute(status).rows.first()[1].toInteger().value();
        };
        const qint64 before = prepares();
        for (int i = 0; i < 3; ++i)
            connection->execute(QStringLiteral("SELECT ? + 1"), {i});
        // Three runs of the same text with different arguments must add exactly one prepare
        // between the two readings.
        QCOMPARE(prepares() - before, 1);
    }

    // Relies on the test database already having a personal table. affectedRows counts the rows
    // matched by WHERE, so a row that matches but keeps its value still counts.
    void affectedRowsCountMatchedRows() {
        db->admin().exec(QStringLiteral(
            "INSERT INTO personal (codper, nomper, rifper) VALUES ('P1', 'Ana', 'V1')"));
        const auto connection = connect();
        const QString update = QStringLiteral("UPDATE personal SET nomper = ? WHERE codper = ?");
        QCOMPARE(
            connection->execute(update, {QStringLiteral("Ana"), QStringLiteral("P1")}).affectedRows,
            1u); // same value: still found
        QCOMPARE(
            connection->execute(update, {QStringLiteral("Ana"), QStringLiteral("P9")}).affectedRows,
            0u);
    }

    // 1146, 1064 and 1062 are MySQL's server error numbers for a missing table, a syntax error and
    // a duplicate key.
    void serverErrorsCarryTheirCode_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("code");
        QTest::newRow("unknown table") << QStringLiteral("SELECT * FROM nothing_here") << 1146;
        QTest::newRow("syntax") << QStringLiteral("SELEC 1") << 1064;
        // Both rows in one INSERT share a codcli, so the second one hits clientes' unique key.
        QTest::newRow("duplicate key")
            << QStringLiteral("INSERT INTO clientes (codcli) VALUES ('C1'), ('C1')") << 1062;
    }

    void serverErrorsCarryTheirCode() {
        QFETCH(QString, sql);
        QFETCH(int, code);
        const auto connection = connect();
        try {
            connection->execute(sql);
            QFAIL("statement should fail");
        } catch (const AppError &error) {
            QCOMPARE(error.code(), code);
            QVERIFY(!error.message().isEmpty());
        }
        // The connection stays usable after a statement error.
        QCOMPARE(connection->execute(QStringLiteral("SELECT 1")).rows.size(), 1);
    }

    void wrongParameterCountIsRejected() {
        const auto connection = connect();
        // Two placeholders with one argument must throw AppError.
        QVERIFY_THROWS_EXCEPTION(AppError, connection->execute(QStringLiteral("SELECT ?, ?"), {1}));
    }

    void readTimeoutEndsAHangingStatement() {
        ConnectionSettings settings = db->settings();
        // One second is far shorter than the 8-second sleep below, so the read limit ends the wait
        // first.
        settings.timeout = 1s;
        const auto connection = MySqlConnection::open(settings);
        try {
            connection->execute(QStringLiteral("SELECT SLEEP(8)"));
            QFAIL("the read limit should end the statement");
        } catch (const AppError &error) {
            QCOMPARE(error.code(), 2013); // lost connection during query
        }
    }

    // The server reports a lock wait timeout while sending the rows; the same prepared
    // statement must run again once the lock is gone.
    void statementRunsAgainAfterItsResultFailed() {
        ConnectionSettings settings = db->settings();
        // The 5-second limit is longer than the 1-second lock wait set next, so the expected 1205
        // comes before the read limit.
        settings.timeout = 5s; // a statement left waiting fails the test instead of hanging it
        const auto connection = MySqlConnection::open(settings);
        connection->execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
        // A separate session whose open transaction holds the row lock on numeros, so the FOR
        // UPDATE below has to wait for it.
        AdminConnection other(db->name());
        // Its transaction stays open after exec, so the lock is held until the ROLLBACK further
        // down.
        other.exec(QStringLiteral("START TRANSACTION; SELECT nrofvcm FROM numeros FOR UPDATE"));
        const QString counter = QStringLiteral("SELECT nrofvcm FROM numeros FOR UPDATE");
        connection->execute(QStringLiteral("START TRANSACTION"));
        try {
            connection->execute(counter);
            QFAIL("the lock should not be granted");
        } catch (const AppError &error) {
            QCOMPARE(error.code(), 1205);
        }
        // Both transactions are rolled back so that the lock is gone before the same statement
        // text runs again.
        connection->execute(QStringLiteral("ROLLBACK"));
        other.exec(QStringLiteral("ROLLBACK"));
        connection->execute(QStringLiteral("START TRANSACTION"));
        // numeros is expected to hold exactly one row.
        QCOMPARE(connection->execute(counter).rows.size(), 1);
        connection->execute(QStringLiteral("COMMIT"));
    }

    void interruptCutsARunningStatementFromAnotherThread() {
        const auto connection = connect();
        QElapsedTimer clock;
        clock.start();
        auto running =
            QtConcurrent::run([&] { connection->execute(QStringLiteral("SELECT SLEEP(10)")); });
        // Polls the server until the sleep is actually running, so interrupt cannot arrive before
        // the statement does.
        QTRY_VERIFY(db->admin().isRunning(QStringLiteral("SELECT SLEEP(10)")));
        connection->interrupt();
        // QFuture stores the exception thrown in the worker and rethrows it from waitForFinished.
        QVERIFY_THROWS_EXCEPTION(AppError, running.waitForFinished());
        // Well under the 10-second sleep, so the statement was cut short and did not run to its
        // end.
        QVERIFY(clock.elapsed() < 5000);
        // After an interrupt the connection throws on the next statement instead of running it.
        QVERIFY_THROWS_EXCEPTION(AppError, connection->execute(QStringLiteral("SELECT 1")));
    }
};

// Creates a QCoreApplication and runs every private slot. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestMySqlConnection)
#include "tst_mysql_connection.moc"
