/*
 * Tests the split-account operations of MySqlService against a real test database. init builds a
 * fresh seeded database, a capture of the service's console lines and a service, and cleanup
 * destroys them in reverse order. Most tests open table M3's order with createPreOrder and then
 * create separate ("Fantasma") accounts with codes such as M3-1, move lines between open accounts,
 * delete accounts, update STATUSIC or list a table's accounts. Results are checked by reading
 * mesaspv, maesfavea and detafavea through the admin connection as joined strings. Failure cases
 * compare a snapshot of all three tables taken before and after the call.
 */
#include "db/connection_pool.h"
#include "services/mysql_service.h"
#include "support/diagnostics_capture.h"
#include "support/mysql_service_probe.h"
#include "support/order_fixture.h"
#include "support/test_database.h"

#include <QDate>
#include <QTest>
#include <optional>

using namespace orderfixture;
using namespace std::chrono_literals;
using Rows = QList<QStringList>;
using Moves = QList<MySqlService::ItemMove>;
// Registers the list of moves as a metatype so that addColumn<Moves> and QFETCH can carry it in
// the data-driven test.
Q_DECLARE_METATYPE(Moves)

class TestSplitAccounts : public QObject {
    Q_OBJECT

    std::optional<TestDatabase> db;
    std::optional<DiagnosticsCapture> console;
    // Reset in cleanup before the capture and the database, so the service goes while the database
    // it uses still exists.
    std::shared_ptr<MySqlService> service;

    // Both helpers read through the test database's admin connection and return values as strings,
    // so numbers compare in their SQL text form, such as "10.00".
    Rows rows(const QString &sql) { return db->admin().rows(sql); }
    QString scalar(const QString &sql) { return db->admin().scalar(sql); }

    // Table M3's order: 3 pizzas (10 + 16 %) and 2 soft drinks (2.50 + 16 %).
    void openM3() {
        // totcanv is set to 5 to match the 3 + 2 units below. 11.6 is the pizza's price with tax,
        // 10 × 1.16.
        PreOrderHeader order = header(QStringLiteral("M3"));
        order.totcanv = 5;
        await(service->createPreOrder(
            order, {item(QStringLiteral("A1"), 3, QStringLiteral("Sin queso"), 2, 11.6),
                    item(QStringLiteral("A2"), 2)}));
    }

    // Writes the same mesaspv row that createSplitAccountMesa is checked to write in ghostCodes:
    // tipomesa 5, statusm 1, ubicamesa 'Fantasma', the origin table in origen_mesapvn. No
    // maesfavea row is written.
    void addGhost(const QString &code, const QString &origin = QStringLiteral("M3")) {
        db->admin().exec(QStringLiteral("INSERT INTO mesaspv (mesapv, permesapv, mesapvn, "
                                        "tipomesa, statusm, origen_mesapvn, ubicamesa) VALUES "
                                        "('%1', 'Cuenta %1', '%1', 5, 1, '%2', 'Fantasma')")
                             .arg(code, origin));
    }

    // Moves of M3's open lines, by article: each move takes the row of its article's line.
    Moves linesOfM3(Moves moves) {
        // Moves are built with idfave 0. Each one is given the IDFAVE of M3's open line with its
        // article, so a move names a concrete row. An article with no open line, such as A5, keeps
        // whatever toInt makes of the empty result.
        for (MySqlService::ItemMove &move : moves)
            move.idfave = scalar(QStringLiteral("SELECT IDFAVE FROM detafavea WHERE CODCLI = 'M3' "
                                                "AND NROFAVE = 'FACTESPERA' AND CODART = '%1'")
                                     .arg(move.codart))
                              .toInt();
        return moves;
    }

    // Example: M3's whole order gives "35.00|5.60|40.60|5|007", that is 3 × 10 + 2 × 2.50 = 35, 16
    // % of it is 5.60, the total is 40.60, and there are 5 units.
    QString openHeader(const QString &mesapvn) {
        return scalar(QStringLiteral("SELECT CONCAT_WS('|', SUBTOTV, TOTIVAV, MTOEFE, TOTCANV, "
                                     "CODPER) FROM maesfavea WHERE CODCLI = '%1' AND NROFAVE = "
                                     "'FACTESPERA'")
                          .arg(mesapvn));
    }

    // Joins every detail line, every header and every mesaspv code in id order, with '|' within a
    // row and '#' between tables. An equal result before and after a call means no row in these
    // columns was added, removed or changed.
    QString everything() {
        return scalar(QStringLiteral(
            "SELECT CONCAT_WS('#', (SELECT GROUP_CONCAT(CONCAT_WS('|', CODCLI, NROFAVE, CODART, "
            "CANVEN, PREVEN, DESSER) ORDER BY IDFAVE) FROM detafavea), (SELECT "
            "GROUP_CONCAT(CONCAT_WS('|', CODCLI, NROFAVE, MTOEFE, TOTCANV, CODPER, STATUSIC) ORDER "
            "BY IDMFAVE) FROM maesfavea), (SELECT GROUP_CONCAT(mesapvn ORDER BY id) FROM "
            "mesaspv))"));
    }

private slots:
    void init() {
        db.emplace();
        seed(db->admin());
        console.emplace();
        service = MySqlService::create();
        await(service->initialized());
    }

    // Reverse of init's order. The service is destroyed before the database is dropped.
    void cleanup() {
        service.reset();
        console.reset();
        db.reset();
    }

    // The next code is the largest existing number for the table plus one, not the first gap: M3-1
    // and M3-4 give M3-5. Another table's M3-7 does not affect M1.
    void ghostCodes_data() {
        QTest::addColumn<QString>("mesapvn");
        QTest::addColumn<QStringList>("ghosts");
        QTest::addColumn<QString>("code");
        QTest::newRow("first") << "M1" << QStringList() << "M1-1";
        // The linked table L1 points to M3 too; its code has no number and counts as 0.
        QTest::newRow("after the largest") << "M3" << QStringList{"M3-1", "M3-4"} << "M3-5";
        QTest::newRow("other tables' ghosts") << "M1" << QStringList{"M3-7"} << "M1-1";
    }

    void ghostCodes() {
        QFETCH(QString, mesapvn);
        QFETCH(QStringList, ghosts);
        QFETCH(QString, code);
        for (const QString &ghost : ghosts)
            addGhost(ghost, ghost.section(QLatin1Char('-'), 0, 0));
        QCOMPARE(await(service->createSplitAccountMesa(QStringLiteral("Juan"), mesapvn)), code);
        QCOMPARE(rows(QStringLiteral("SELECT mesapv, permesapv, tipomesa, statusm, "
                                     "origen_mesapvn, ubicamesa, created_at > NOW() - INTERVAL 1 "
                                     "MINUTE FROM mesaspv WHERE mesapvn = '%1'")
                          .arg(code)),
                 (Rows{{code, "Juan", "5", "1", mesapvn, "Fantasma", "1"}}));
        // Creating only the table writes no account: maesfavea stays empty.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM maesfavea")), QStringLiteral("0"));
        QVERIFY(console->lines().contains(
            QStringLiteral("✅ DEBUG: Creada mesa fantasma en mesaspv: ") + code));
    }

    // Unlike createSplitAccountMesa, this also opens an empty account: a FACTESPERA header of type
    // 99 with the name in OBSVEN, the given employee code in CODPER, zero totals, today's three
    // dates, STATUSU 2 and STATUSIC 1.
    void newSplitAccountHasAnEmptyOpenAccount() {
        const QString code = await(service->createNewSplitAccount(
            QStringLiteral("Pedro"), QStringLiteral("010"), QStringLiteral("M1")));
        QCOMPARE(code, QStringLiteral("M1-1"));
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        QCOMPARE(rows(QStringLiteral("SELECT NROFAVE, TIPFAVE, OBSVEN, MTOEFE, SUBTOTV, TOTIVAV, "
                                     "CODPER, FECHA, FECFAVE, FECFAVT, TOTCANV, STATUSU, STATUSIC "
                                     "FROM maesfavea WHERE CODCLI = 'M1-1'")),
                 (Rows{{"FACTESPERA", "99", "Pedro", "0.00", "0.00", "0.00", "010", today, today,
                        today, "0", "2", "1"}}));
        QCOMPARE(scalar(QStringLiteral("SELECT tipomesa FROM mesaspv WHERE mesapvn = 'M1-1'")),
                 QStringLiteral("5"));
    }

    // 2 of the 3 pizzas go to the separate account: one row of 1 stays, the account gains a
    // row of 2 priced and noted like the original, both headers follow.
    void moveTwoOfThree() {
        openM3();
        const QString ghost = await(service->createNewSplitAccount(
            QStringLiteral("Ana"), QStringLiteral("007"), QStringLiteral("M3")));
        QCOMPARE(ghost, QStringLiteral("M3-1"));
        // A2 is included with 0 units to show that an empty move leaves its line untouched. 011 is
        // a different employee from the 007 that created the account.
        await(service->moveItemsToSplitAccount(
            QStringLiteral("011"), ghost,
            linesOfM3({{0, QStringLiteral("A1"), 2}, {0, QStringLiteral("A2"), 0}}),
            QStringLiteral("M3")));
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        // The remaining M3 row keeps its original billing date and time (last column 1). The new
        // row gets today's date and keeps price, tax, note and the kitchen ticket number CMCM01 in
        // NROCOMR.
        QCOMPARE(rows(QStringLiteral("SELECT CODCLI, CODART, CANVEN, PREVEN, PREVENR, TIVAV, "
                                     "IVAVEN, DESSER, NROCOMR, TIPVEND, FECFACHAB, FECFACHAB = "
                                     "'2025-03-07' AND HORFACHAB = '13:45:10' FROM detafavea "
                                     "WHERE NROFAVE = 'FACTESPERA' AND CODART = 'A1' ORDER BY "
                                     "CODCLI")),
                 (Rows{{"M3", "A1", "1", "10.00", "11.60", "2", "16.00", "Sin queso", "CMCM01", "2",
                        "2025-03-07", "1"},
                       {"M3-1", "A1", "2", "10.00", "11.60", "2", "16.00", "Sin queso", "CMCM01",
                        "2", today, "0"}}));
        // M3: 10 + 5 with 16 %; M3-1: 20 with 16 %.
        QCOMPARE(openHeader(QStringLiteral("M3")), QStringLiteral("15.00|2.40|17.40|3|011"));
        // 20 = 2 × 10, tax 3.20 at 16 %, total 23.20 for 2 units. Both headers now carry CODPER
        // 011, the code of whoever moved the lines, not 007.
        QCOMPARE(openHeader(ghost), QStringLiteral("20.00|3.20|23.20|2|011"));
        // The soft drinks (a move of 0 units) and the kitchen ticket stay as they were.
        QCOMPARE(scalar(QStringLiteral("SELECT CANVEN FROM detafavea WHERE CODCLI = 'M3' AND "
                                       "NROFAVE = 'FACTESPERA' AND CODART = 'A2'")),
                 QStringLiteral("2"));
        // Splitting does not touch the kitchen ticket: its lines still sum to 3 + 2 = 5 units.
        QCOMPARE(
            scalar(QStringLiteral("SELECT SUM(CANVEN) FROM detafavea WHERE NROFAVE = 'CMCM01'")),
            QStringLiteral("5"));
    }

    // When all lines are moved, M3's open header stays with zero totals instead of being deleted,
    // and the account takes the whole 35.00 order.
    void movingEverythingLeavesZeros() {
        openM3();
        const QString ghost = await(service->createNewSplitAccount(
            QStringLiteral("Ana"), QStringLiteral("007"), QStringLiteral("M3")));
        await(service->moveItemsToSplitAccount(
            QStringLiteral("007"), ghost,
            linesOfM3({{0, QStringLiteral("A1"), 3}, {0, QStringLiteral("A2"), 2}}),
            QStringLiteral("M3")));
        QCOMPARE(openHeader(QStringLiteral("M3")), QStringLiteral("0.00|0.00|0.00|0|007"));
        QCOMPARE(openHeader(ghost), QStringLiteral("35.00|5.60|40.60|5|007"));
    }

    // A failing move undoes the moves before it.
    void failedMovesChangeNothing_data() {
        QTest::addColumn<Moves>("moves");
        QTest::addColumn<QString>("message");
        // The first move is valid and the second fails. The message gives the requested count and
        // the available count, 3 and 2.
        QTest::newRow("more than available")
            << Moves{{0, QStringLiteral("A1"), 1}, {0, QStringLiteral("A2"), 3}}
            << "Intentando mover más ítems (3) de los disponibles (2) para A2.";
        // A5 was never ordered for M3, so no open line of M3 has it.
        QTest::newRow("not in the account")
            << Moves{{0, QStringLiteral("A1"), 1}, {0, QStringLiteral("A5"), 1}}
            << "El ítem A5 no existe en la cuenta de origen.";
    }

    void failedMovesChangeNothing() {
        QFETCH(Moves, moves);
        QFETCH(QString, message);
        openM3();
        const QString ghost = await(service->createNewSplitAccount(
            QStringLiteral("Ana"), QStringLiteral("007"), QStringLiteral("M3")));
        // Taken after the account is created, so only the failed move's effect is compared.
        const QString before = everything();
        QCOMPARE(failureOf(service->moveItemsToSplitAccount(
                     QStringLiteral("011"), ghost, linesOfM3(moves), QStringLiteral("M3"))),
                 message);
        QCOMPARE(everything(), before);
    }

    // An empty list of moves completes without asking for a connection. Clearing the capture first
    // keeps init's lines from counting.
    void noMovesTakeNoConnection() {
        console->clear();
        await(service->moveItemsToSplitAccount(QStringLiteral("007"), QStringLiteral("M1-1"), {},
                                               QStringLiteral("M1")));
        QVERIFY(console->linesContaining(QStringLiteral("Intentando obtener conexión")).isEmpty());
    }

    void deleteSplitAccountRemovesEverythingOfTheGhost() {
        openM3();
        const QString ghost = await(service->createNewSplitAccount(
            QStringLiteral("Ana"), QStringLiteral("007"), QStringLiteral("M3")));
        // Gives the account an order of its own, so deletion must remove its header and lines as
        // well as its mesaspv row.
        await(service->createPreOrder(header(ghost), {item(QStringLiteral("A4"), 1)}));
        await(service->deleteSplitAccount(ghost));
        QCOMPARE(scalar(QStringLiteral("SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM mesaspv WHERE "
                                       "mesapvn = 'M3-1'), (SELECT COUNT(*) FROM maesfavea WHERE "
                                       "CODCLI = 'M3-1'), (SELECT COUNT(*) FROM detafavea WHERE "
                                       "CODCLI = 'M3-1'))")),
                 QStringLiteral("0|0|0"));
        // M3's account is left as it was, with the full 35.00 order.
        QCOMPARE(openHeader(QStringLiteral("M3")), QStringLiteral("35.00|5.60|40.60|5|007"));
    }

    // Only the separate accounts can be deleted. The main table M3, the linked table L1 and a code
    // with no row all fail with the same message and leave the data unchanged.
    void onlyGhostsCanBeDeleted_data() {
        QTest::addColumn<QString>("mesapvn");
        QTest::newRow("main table") << "M3";
        QTest::newRow("linked table") << "L1";
        QTest::newRow("unknown") << "M3-9";
    }

    void onlyGhostsCanBeDeleted() {
        QFETCH(QString, mesapvn);
        openM3();
        const QString before = everything();
        QCOMPARE(failureOf(service->deleteSplitAccount(mesapvn)),
                 QStringLiteral("La cuenta %1 no es una cuenta dividida válida y no puede ser "
                                "eliminada.")
                     .arg(mesapvn));
        QCOMPARE(everything(), before);
    }

    void preBillOfATableAndItsAccounts() {
        openM3();
        await(service->createNewSplitAccount(QStringLiteral("Ana"), QStringLiteral("007"),
                                             QStringLiteral("M3")));
        await(
            service->createPreOrder(header(QStringLiteral("M1")), {item(QStringLiteral("A1"), 1)}));
        // Gives linked table L1 an open account, so the update has three accounts to reach: M3,
        // M3-1 and L1. M1's stays at 1.
        db->admin().exec(QStringLiteral("INSERT INTO maesfavea (CODCLI, NROFAVE, TIPFAVE) VALUES "
                                        "('L1', 'FACTESPERA', 99)"));
        await(service->updateStatusIcForMesaAndSplits(QStringLiteral("M3")));
        QCOMPARE(rows(QStringLiteral("SELECT CODCLI, STATUSIC FROM maesfavea WHERE NROFAVE = "
                                     "'FACTESPERA' ORDER BY CODCLI")),
                 (Rows{{"L1", "0"}, {"M1", "1"}, {"M3", "0"}, {"M3-1", "0"}}));
        QVERIFY(console->lines().contains(
            QStringLiteral("✅ DEBUG: statusic actualizado para 3 cuentas.")));

        // An empty code reaches no rows and produces a warning line instead.
        await(service->updateStatusIcForMesaAndSplits(QString()));
        QVERIFY(console->lines().contains(QStringLiteral(
            "ADVERTENCIA: Se intentó actualizar el statusic con un mesapvn vacío.")));
    }

    void accountsOfATable() {
        openM3();
        await(service->createNewSplitAccount(QStringLiteral("Ana"), QStringLiteral("007"),
                                             QStringLiteral("M3")));
        // A separate account whose first order was never sent is not listed.
        await(service->createSplitAccountMesa(QStringLiteral("Nadie"), QStringLiteral("M3")));
        // The linked table with an open account of its own is listed, named "Cuenta" when
        // it has no name.
        db->admin().exec(QStringLiteral(
            "UPDATE mesaspv SET permesapv = NULL WHERE mesapvn = 'L1';"
            "INSERT INTO maesfavea (CODCLI, NROFAVE, TIPFAVE, MTOEFE) VALUES ('L1', 'FACTESPERA', "
            "99, 4.50)"));
        console->clear();
        // The capture is cleared so that only this call's connection messages are checked at the
        // end.
        const QList<Account> accounts = await(service->getAllAccountsForMesa(QStringLiteral("M3")));
        QCOMPARE(accounts.size(), 3);
        // Ordered by label: "03", "09", "M3-1".
        QCOMPARE(accounts[0].mesapvn, QStringLiteral("M3"));
        QCOMPARE(accounts[0].nombre, QStringLiteral("Luis"));
        // The total is the open header's MTOEFE, 40.60. The line price is the price with tax.
        QCOMPARE(accounts[0].total, 40.6);
        QCOMPARE(accounts[0].items.size(), 2);
        QCOMPARE(accounts[0].items[0].preciop, 11.6);
        QVERIFY(accounts[0].isPrincipal);
        QCOMPARE(accounts[1].mesapvn, QStringLiteral("L1"));
        QCOMPARE(accounts[1].nombre, QStringLiteral("Cuenta"));
        QCOMPARE(accounts[1].total, 4.5);
        QVERIFY(!accounts[1].isPrincipal);
        QCOMPARE(accounts[2].mesapvn, QStringLiteral("M3-1"));
        QCOMPARE(accounts[2].nombre, QStringLiteral("Ana"));
        // Ana's account exists with an empty open account, so it is listed with total 0 and no
        // items.
        QCOMPARE(accounts[2].total, 0.0);
        QVERIFY(accounts[2].items.isEmpty());
        // The list's connection is given back before the orders are read: it serves them all.
        QVERIFY(console->linesContaining(QStringLiteral("DEBUG: Nueva conexión creada")).isEmpty());
    }

    void simultaneousListsOfAccounts_data() {
        QTest::addColumn<int>("busyElsewhere");
        QTest::newRow("every connection free") << 0;
        // Holds all but one of ConnectionPool::maxConnections through the first service while the
        // lists run.
        QTest::newRow("one connection free") << ConnectionPool::maxConnections - 1;
    }

    // Several devices list the accounts of a table at once while other operations hold some
    // connections: every list completes, none waits for a second connection while holding one.
    void simultaneousListsOfAccounts() {
        QFETCH(int, busyElsewhere);
        openM3();
        await(service->createNewSplitAccount(QStringLiteral("Ana"), QStringLiteral("007"),
                                             QStringLiteral("M3")));
        std::vector<std::shared_ptr<MySqlConnection>> busy;
        for (int i = 0; i < busyElsewhere; ++i)
            busy.push_back(MySqlServiceProbe::acquire(*service));
        // A short wait for a connection: a list stuck waiting fails instead of hanging.
        const auto devices = MySqlService::create(2s);

        QList<QFuture<QList<Account>>> lists;
        // One more list than the pool has connections, so at least one list must wait for another
        // to give its connection back.
        for (int i = 0; i < ConnectionPool::maxConnections + 1; ++i)
            lists << devices->getAllAccountsForMesa(QStringLiteral("M3"));
        for (const QFuture<QList<Account>> &list : std::as_const(lists)) {
            QStringList codes;
            for (const Account &account : await(list))
                codes << account.mesapvn;
            // The named account with no open account and L1 are not part of this fixture, so each
            // list holds exactly M3 and its account M3-1.
            QCOMPARE(codes, QStringList({"M3", "M3-1"}));
        }
        // Gives the held connections back to the service they came from before cleanup.
        for (const auto &connection : busy)
            MySqlServiceProbe::release(*service, connection);
    }

    // A code with an open account but no mesaspv row is still listed as a principal account named
    // "Cuenta Principal". A code with no open account, or an empty code, gives an empty list.
    void accountsOfAnUnknownTable() {
        db->admin().exec(QStringLiteral("INSERT INTO maesfavea (CODCLI, NROFAVE, TIPFAVE, MTOEFE) "
                                        "VALUES ('X9', 'FACTESPERA', 99, 12.00)"));
        const QList<Account> accounts = await(service->getAllAccountsForMesa(QStringLiteral("X9")));
        QCOMPARE(accounts.size(), 1);
        QCOMPARE(accounts[0].mesapvn, QStringLiteral("X9"));
        QCOMPARE(accounts[0].nombre, QStringLiteral("Cuenta Principal"));
        QCOMPARE(accounts[0].total, 12.0);
        QVERIFY(accounts[0].isPrincipal);

        QVERIFY(await(service->getAllAccountsForMesa(QStringLiteral("X8"))).isEmpty());
        QVERIFY(await(service->getAllAccountsForMesa(QString())).isEmpty());
        QVERIFY(console->lines().contains(QStringLiteral(
            "DEBUG: Se solicitaron cuentas con un originalMesaPvn vacío. Se devuelve "
            "una lista vacía.")));
    }
};

// The .moc include below is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSplitAccounts)
#include "tst_split_accounts.moc"
