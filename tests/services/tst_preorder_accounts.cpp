// Where an order's lines land is decided when they are written: two devices sending to one free
// table at the same moment end with one account, and a diner's separate account that the floor
// removed meanwhile is made again.

#include "services/mysql_service.h"
#include "support/diagnostics_capture.h"
#include "support/order_fixture.h"
#include "support/test_database.h"

#include <QTest>
#include <optional>

using namespace orderfixture;
using Rows = QList<QStringList>;

class TestPreOrderAccounts : public QObject {
    Q_OBJECT

    std::optional<TestDatabase> db;
    std::optional<DiagnosticsCapture> console;
    std::shared_ptr<MySqlService> service;

    Rows rows(const QString &sql) { return db->admin().rows(sql); }
    QString scalar(const QString &sql) { return db->admin().scalar(sql); }

private slots:
    void init() {
        db.emplace();
        seed(db->admin());
        console.emplace();
        service = MySqlService::create();
        await(service->initialized());
    }

    void cleanup() {
        service.reset();
        console.reset();
        db.reset();
    }

    // Both devices found the table free when they started; the counter is held by a third
    // until both wait, so every round both orders are in flight together.
    void twoDevicesSendingToOneFreeTableMakeOneAccount() {
        const auto second = MySqlService::create();
        await(second->initialized());
        AdminConnection counterHolder(db->name());
        for (int round = 1; round <= 5; ++round) {
            const QString table = QStringLiteral("M%1").arg(round);
            counterHolder.exec(
                QStringLiteral("START TRANSACTION; SELECT nrofvcm FROM numeros FOR UPDATE"));
            PreOrderHeader first = header(table);
            first.totcanv = 3;
            PreOrderHeader other = header(table);
            other.totcanv = 4;
            const QFuture<MySqlService::SentPreOrder> a = service->sendPreOrder(
                first, {item(QStringLiteral("A1"), 2), item(QStringLiteral("A3"), 1)},
                std::nullopt);
            const QFuture<PreOrderResult> b = second->createPreOrder(
                other, {item(QStringLiteral("A2"), 3), item(QStringLiteral("A4"), 1)});
            QTRY_COMPARE_WITH_TIMEOUT(db->lockWaits(), 2, 10000);
            counterHolder.exec(QStringLiteral("COMMIT"));
            QCOMPARE(await(a).mesapvn, table);
            const QStringList tickets = {await(a).result.seguimiento, await(b).seguimiento};

            QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM maesfavea WHERE CODCLI = '%1' "
                                           "AND NROFAVE = 'FACTESPERA'")
                                .arg(table)),
                     QStringLiteral("1"));
            // 2 pizzas and 3 drinks at 16 %, a dessert at 8 %, an untaxed water.
            QCOMPARE(
                scalar(QStringLiteral(
                           "SELECT CONCAT_WS('|', SUBTOTV, TOTIVAV, MTOEFE, TOTCANV, SUBTOTVG, "
                           "IVATOTVG, SUBTOTVR, IVATOTVR, SUBTOTIV) FROM maesfavea WHERE "
                           "CODCLI = '%1' AND NROFAVE = 'FACTESPERA'")
                           .arg(table)),
                QStringLiteral("33.50|4.80|38.30|7|27.50|4.40|5.00|0.40|1.00"));
            QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(CODART ORDER BY CODART) FROM "
                                           "detafavea WHERE CODCLI = '%1' AND NROFAVE = "
                                           "'FACTESPERA'")
                                .arg(table)),
                     QStringLiteral("A1,A2,A3,A4"));
            // Each device's ticket holds its own lines and totals.
            for (const QString &ticket : tickets)
                QCOMPARE(
                    scalar(QStringLiteral("SELECT CONCAT_WS('|', m.TOTCANV, SUM(d.CANVEN)) "
                                          "FROM maesfavea m JOIN detafavea d ON d.NROFAVE = "
                                          "m.NROFAVE WHERE m.NROFAVE = '%1' GROUP BY m.IDMFAVE")
                               .arg(ticket)),
                    ticket == tickets.first() ? QStringLiteral("3|3") : QStringLiteral("4|4"));
        }
        QCOMPARE(scalar(QStringLiteral("SELECT nrofvcm FROM numeros")), QStringLiteral("10"));
    }

    // The floor removed the diner's ghost table before its first order: the order makes a new
    // one of the same name under the table, beside the other diners' accounts.
    void expiredSeparateAccountIsMadeAgain() {
        const QString luis =
            await(service->createSplitAccountMesa(QStringLiteral("Luis"), QStringLiteral("M3")));
        const QString ana =
            await(service->createSplitAccountMesa(QStringLiteral("Ana"), QStringLiteral("M3")));
        QCOMPARE(luis, QStringLiteral("M3-1"));
        db->admin().exec(QStringLiteral("UPDATE mesaspv SET created_at = NOW() - INTERVAL 30 "
                                        "MINUTE WHERE mesapvn = 'M3-1'"));
        await(service->cleanupInactiveGhostTables());
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM mesaspv WHERE mesapvn = 'M3-1'")),
                 QStringLiteral("0"));

        // Without knowing whose account it was, nothing is written.
        QCOMPARE(failureOf(service->createPreOrder(header(luis), {item(QStringLiteral("A1"), 1)})),
                 QStringLiteral("No se pudo crear la orden tras 1 intentos: Mesa M3-1 no "
                                "encontrada o no activa"));

        const MySqlService::SentPreOrder sent = await(service->sendPreOrder(
            header(luis), {item(QStringLiteral("A1"), 2)},
            MySqlService::SeparateAccount{QStringLiteral("Luis"), QStringLiteral("M3")}));
        QCOMPARE(sent.mesapvn, QStringLiteral("M3-3"));
        QCOMPARE(rows(QStringLiteral("SELECT mesapvn, permesapv, tipomesa, statusm, "
                                     "origen_mesapvn FROM mesaspv WHERE tipomesa = 5 ORDER BY "
                                     "mesapvn")),
                 (Rows{{ana, "Ana", "5", "1", "M3"}, {"M3-3", "Luis", "5", "1", "M3"}}));
        QCOMPARE(scalar(QStringLiteral("SELECT CONCAT_WS('|', m.MTOEFE, SUM(d.CANVEN)) FROM "
                                       "maesfavea m JOIN detafavea d ON d.CODCLI = m.CODCLI AND "
                                       "d.NROFAVE = m.NROFAVE WHERE m.CODCLI = 'M3-3' AND "
                                       "m.NROFAVE = 'FACTESPERA' GROUP BY m.IDMFAVE")),
                 QStringLiteral("23.20|2"));
        QVERIFY(console->lines().contains(QStringLiteral(
            "DEBUG: La cuenta M3-1 ya no existe; se creó la cuenta M3-3 para Luis")));

        // The table itself gone: nothing to make the account under.
        db->admin().exec(QStringLiteral("UPDATE mesaspv SET statusm = 0 WHERE mesapvn = 'M3'"));
        QCOMPARE(failureOf(service->sendPreOrder(
                     header(QStringLiteral("M3-9")), {item(QStringLiteral("A1"), 1)},
                     MySqlService::SeparateAccount{QStringLiteral("Luis"), QStringLiteral("M3")})),
                 QStringLiteral("No se pudo crear la orden tras 1 intentos: Mesa M3-9 no "
                                "encontrada o no activa"));
    }
};

QTEST_GUILESS_MAIN(TestPreOrderAccounts)
#include "tst_preorder_accounts.moc"
