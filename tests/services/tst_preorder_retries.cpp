// Order creation under real server conflicts: a second connection holds the locks an order
// needs, and several devices send at the same moment.

#include "db/mysql_connection.h"
#include "support/diagnostics_capture.h"
#include "support/mysql_service_probe.h"
#include "support/order_fixture.h"
#include "support/test_database.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSet>
#include <QTest>
#include <optional>

using namespace orderfixture;
using Rows = QList<QStringList>;

namespace {
const QList<PreOrderItem> items = {item(QStringLiteral("A1"), 2), item(QStringLiteral("A2"), 3),
                                   item(QStringLiteral("A3"), 1)};
} // namespace

class TestPreOrderRetries : public QObject {
    Q_OBJECT

    std::optional<TestDatabase> db;
    std::optional<DiagnosticsCapture> console;
    std::shared_ptr<MySqlService> service;
    // The second device's connection, holding the locks.
    std::optional<AdminConnection> other;

    QString scalar(const QString &sql) { return db->admin().scalar(sql); }

    // Lock waits of the service's (single, pooled) connection end after one second.
    void shortLockWaits() {
        const auto connection = MySqlServiceProbe::acquire(*service);
        connection->execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
        MySqlServiceProbe::release(*service, connection);
    }

    // Time from the announcement of the wait until the next attempt starts, in milliseconds.
    qint64 waitBeforeAttempt(int attempt) {
        if (!console->waitFor(QStringLiteral("para el intento #%1...").arg(attempt)))
            return -1;
        QElapsedTimer clock;
        clock.start();
        if (!console->waitFor(
                QStringLiteral("DEBUG: [Intento #%1] Iniciando conexión y transacción...")
                    .arg(attempt)))
            return -1;
        return clock.elapsed();
    }

    // One order of M1 with its three lines, nothing else.
    void verifyOneOrder(const QString &seguimiento) {
        QCOMPARE(db->admin().rows(
                     QStringLiteral("SELECT NROFAVE, COUNT(*) FROM maesfavea WHERE CODCLI = 'M1' "
                                    "GROUP BY NROFAVE ORDER BY NROFAVE")),
                 (Rows{{seguimiento, "1"}, {"FACTESPERA", "1"}}));
        QCOMPARE(db->admin().rows(
                     QStringLiteral("SELECT NROFAVE, COUNT(*), SUM(CANVEN) FROM detafavea WHERE "
                                    "CODCLI = 'M1' GROUP BY NROFAVE ORDER BY NROFAVE")),
                 (Rows{{seguimiento, "3", "6"}, {"FACTESPERA", "3", "6"}}));
        QCOMPARE(scalar(QStringLiteral("SELECT nrofvcm FROM numeros")), QStringLiteral("1"));
    }

private slots:
    void init() {
        db.emplace();
        seed(db->admin());
        console.emplace();
        service = MySqlService::create();
        await(service->initialized());
        other.emplace(db->name());
    }

    void cleanup() {
        other.reset(); // ends its transaction, if any
        service.reset();
        console.reset();
        db.reset();
    }

    // Another device holds the counter row shared and then wants it exclusively while this
    // order waits for it: a deadlock. The server gives it up to the order (the lighter
    // transaction), whose second attempt, one second later, goes through.
    void deadlockOnTheCounterIsRetried() {
        other->exec(QStringLiteral(
            "START TRANSACTION; "
            "INSERT INTO lineas (codlin) VALUES ('x1'), ('x2'), ('x3'), ('x4'), ('x5'), ('x6'); "
            "SELECT nrofvcm FROM numeros LOCK IN SHARE MODE"));
        const QFuture<PreOrderResult> order =
            service->createPreOrder(header(QStringLiteral("M1")), items);
        QTRY_VERIFY_WITH_TIMEOUT(db->lockWaits() > 0, 10000);
        other->exec(QStringLiteral("UPDATE numeros SET nrofvcm = nrofvcm"));
        const qint64 waited = waitBeforeAttempt(2);
        other->exec(QStringLiteral("ROLLBACK"));

        QCOMPARE(await(order).seguimiento, QStringLiteral("CMCM01"));
        QVERIFY2(waited >= 900 && waited < 1600, qPrintable(QString::number(waited)));
        QVERIFY(console->lines().contains(
            QStringLiteral("DEBUG: Error MySQL detectado. Código: 1213")));
        QVERIFY(console->waitFor(QStringLiteral(
            "🚨 DEBUG: [Intento #1] Error en createPreOrder: Exception: Deadlock found")));
        QVERIFY(console->lines().contains(
            QStringLiteral("DEBUG: Error reintentable. Esperando 1s para el intento #2...")));
        QVERIFY(console->lines().contains(
            QStringLiteral("✅ DEBUG: [Intento #2] Pre-orden creada exitosamente: CMCM01. "
                           "Transacción confirmada.")));
        verifyOneOrder(QStringLiteral("CMCM01"));
    }

    // The counter row stays locked by another device: three lock-wait timeouts, 1 s and 2 s
    // apart, then the final message; nothing is written.
    void threeLockWaitsGiveUp() {
        shortLockWaits();
        other->exec(QStringLiteral("START TRANSACTION; SELECT nrofvcm FROM numeros FOR UPDATE"));
        QElapsedTimer clock;
        clock.start();
        const QFuture<PreOrderResult> order =
            service->createPreOrder(header(QStringLiteral("M1")), items);
        const qint64 firstWait = waitBeforeAttempt(2);
        const qint64 secondWait = waitBeforeAttempt(3);
        QCOMPARE(failureOf(order),
                 QStringLiteral("No se pudo crear la orden tras 3 intentos: Lock wait timeout "
                                "exceeded; try restarting transaction"));
        // Three timeouts of 1 s plus the waits of 1 s and 2 s.
        QVERIFY2(clock.elapsed() >= 5000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(firstWait >= 900 && firstWait < 1600, qPrintable(QString::number(firstWait)));
        QVERIFY2(secondWait >= 1900 && secondWait < 2600, qPrintable(QString::number(secondWait)));
        QCOMPARE(
            console->linesContaining(QStringLiteral("DEBUG: Error MySQL detectado. Código: 1205"))
                .size(),
            3);
        QVERIFY(console->lines().contains(QStringLiteral(
            "DEBUG: Límite de reintentos o error no reintentable. Lanzando excepción a la UI.")));
        other->exec(QStringLiteral("ROLLBACK"));
        QCOMPARE(scalar(QStringLiteral("SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM maesfavea), "
                                       "(SELECT COUNT(*) FROM detafavea), (SELECT nrofvcm FROM "
                                       "numeros))")),
                 QStringLiteral("0|0|0"));
    }

    // The first attempt has written the open account's lines and header when the ticket's
    // lines meet a lock held by another device; after its rollback the second attempt writes
    // the order once, under the same tracking number.
    void lateFailureLeavesNothingBehind() {
        shortLockWaits();
        // Tickets of another table around the number this order will take, so that the other
        // device's gap lock covers just that number.
        db->admin().exec(QStringLiteral("INSERT INTO detafavea (CODCLI, NROFAVE, CODART) VALUES "
                                        "('M9', 'CMCM00', 'A1'), ('M9', 'CMCM02', 'A1')"));
        other->exec(QStringLiteral(
            "START TRANSACTION; SELECT * FROM detafavea WHERE NROFAVE = 'CMCM01' FOR UPDATE"));
        const QFuture<PreOrderResult> order =
            service->createPreOrder(header(QStringLiteral("M1")), items);
        QTRY_VERIFY_WITH_TIMEOUT(db->lockWaits() > 0, 10000);
        // The three open-account lines and the open header are written when it waits.
        QVERIFY(scalar(QStringLiteral("SELECT trx_rows_modified FROM information_schema.INNODB_TRX "
                                      "WHERE trx_state = 'LOCK WAIT'"))
                    .toInt() >= 4);
        QVERIFY(console->waitFor(QStringLiteral("DEBUG: Error MySQL detectado. Código: 1205")));
        other->exec(QStringLiteral("ROLLBACK"));

        QCOMPARE(await(order).seguimiento, QStringLiteral("CMCM01"));
        verifyOneOrder(QStringLiteral("CMCM01"));
    }

    // A connection cut while the order waits for the counter: the next attempt gets another
    // connection and the order goes through.
    void lostConnectionIsRetriedOnAnotherConnection() {
        other->exec(QStringLiteral("START TRANSACTION; SELECT nrofvcm FROM numeros FOR UPDATE"));
        const QFuture<PreOrderResult> order =
            service->createPreOrder(header(QStringLiteral("M1")), items);
        QTRY_VERIFY_WITH_TIMEOUT(db->lockWaits() > 0, 10000);
        const QString waiting =
            scalar(QStringLiteral("SELECT trx_mysql_thread_id FROM information_schema.INNODB_TRX "
                                  "WHERE trx_state = 'LOCK WAIT'"));
        db->admin().exec(QStringLiteral("KILL CONNECTION %1").arg(waiting));
        QVERIFY(console->waitFor(QStringLiteral("para el intento #2...")));
        other->exec(QStringLiteral("ROLLBACK"));

        QCOMPARE(await(order).seguimiento, QStringLiteral("CMCM01"));
        QVERIFY(console->lines().contains(
            QStringLiteral("DEBUG: Error MySQL detectado. Código: 2013")));
        QVERIFY(!console
                     ->linesContaining(
                         QStringLiteral("DEBUG: Conexión muerta detectada (ID: %1)").arg(waiting))
                     .isEmpty());
        verifyOneOrder(QStringLiteral("CMCM01"));
    }

    // Two devices sending orders for different tables at the same moment: every order gets
    // its own consecutive tracking number and nothing is lost.
    void concurrentDevicesGetConsecutiveNumbers() {
        const auto second = MySqlService::create();
        await(second->initialized());
        QList<QFuture<PreOrderResult>> orders;
        for (int table = 1; table <= 8; ++table) {
            const auto &device = table % 2 ? service : second;
            orders << device->createPreOrder(header(QStringLiteral("M%1").arg(table)), items);
        }
        QSet<QString> numbers;
        for (const auto &order : orders)
            numbers.insert(await(order).seguimiento);
        QCOMPARE(numbers, (QSet<QString>{"CMCM01", "CMCM02", "CMCM03", "CMCM04", "CMCM05", "CMCM06",
                                         "CMCM07", "CMCM08"}));
        QCOMPARE(scalar(QStringLiteral("SELECT nrofvcm FROM numeros")), QStringLiteral("8"));
        // Each ticket belongs to one table, whose open lines carry its number.
        QCOMPARE(scalar(QStringLiteral(
                     "SELECT COUNT(DISTINCT m.NROFAVE, m.CODCLI) FROM maesfavea m JOIN detafavea d "
                     "ON d.CODCLI = m.CODCLI AND d.NROFAVE = 'FACTESPERA' AND d.NROCOMR = "
                     "m.NROFAVE WHERE m.TIPFAVE = 17")),
                 QStringLiteral("8"));
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM detafavea")), QStringLiteral("48"));
    }
};

QTEST_GUILESS_MAIN(TestPreOrderRetries)
#include "tst_preorder_retries.moc"
