// The operations behind the order and split screens that address one line by its row, and the
// ones two devices may run at the same moment: units added to one line, units moved from one
// line, two moves of one line and two new accounts of one table at once, and the tables an
// order may move to.

#include "services/mysql_service.h"
#include "support/diagnostics_capture.h"
#include "support/order_fixture.h"
#include "support/test_database.h"

#include <QSet>
#include <QTest>
#include <optional>

using namespace orderfixture;
using Rows = QList<QStringList>;
using Moves = QList<MySqlService::ItemMove>;

// Each test gets a freshly seeded database, a log capture and a service. The concurrency tests add
// a second service from otherDevice and an AdminConnection that holds row locks.
class TestOrderScreenOperations : public QObject {
    Q_OBJECT

    std::optional<TestDatabase> db;
    std::optional<DiagnosticsCapture> console;
    std::shared_ptr<MySqlService> service;

    // Both helpers read through the admin connection, independently of the service, so they see
    // committed data.
    Rows rows(const QString &sql) { return db->admin().rows(sql); }
    QString scalar(const QString &sql) { return db->admin().scalar(sql); }

    // Table M3's order: two lines of pizza (2 "Sin cebolla", 3 plain) and 2 soft drinks.
    void openM3() {
        // The two A1 lines differ only in their note. Together with A2 this writes three open
        // lines that lineOf and linesOf find in row order.
        await(service->createPreOrder(header(QStringLiteral("M3")),
                                      {item(QStringLiteral("A1"), 2, QStringLiteral("Sin cebolla")),
                                       item(QStringLiteral("A1"), 3),
                                       item(QStringLiteral("A2"), 2)}));
    }

    // The row of the open line of `account` with that article and note.
    int lineOf(const QString &account, const QString &codart, const QString &desser = {}) {
        // Leaving desser empty matches DESSER = '', the plain line. A query that matches nothing
        // converts to 0.
        return scalar(QStringLiteral("SELECT IDFAVE FROM detafavea WHERE CODCLI = '%1' AND "
                                     "NROFAVE = 'FACTESPERA' AND CODART = '%2' AND DESSER = '%3'")
                          .arg(account, codart, desser))
            .toInt();
    }

    // The open lines of `account`: row, article, units, price and note, in row order.
    Rows linesOf(const QString &account) {
        return rows(QStringLiteral("SELECT IDFAVE, CODART, CANVEN, PREVEN, DESSER FROM detafavea "
                                   "WHERE CODCLI = '%1' AND NROFAVE = 'FACTESPERA' ORDER BY "
                                   "IDFAVE")
                        .arg(account));
    }

    QString openHeader(const QString &mesapvn) {
        return scalar(
            QStringLiteral("SELECT CONCAT_WS('|', SUBTOTV, TOTIVAV, MTOEFE, TOTCANV) FROM "
                           "maesfavea WHERE CODCLI = '%1' AND NROFAVE = 'FACTESPERA'")
                .arg(mesapvn));
    }

    // Every open line and header and every table, to show an operation changed nothing.
    QString everything() {
        // Includes IDFAVE and each table's statusm, alerta and RESERVA, so a renumbered line or a
        // changed table flag shows up as a difference.
        return scalar(QStringLiteral(
            "SELECT CONCAT_WS('#', (SELECT GROUP_CONCAT(CONCAT_WS('|', IDFAVE, CODCLI, CANVEN) "
            "ORDER BY IDFAVE) FROM detafavea), (SELECT GROUP_CONCAT(CONCAT_WS('|', CODCLI, "
            "MTOEFE, OBSVEN) ORDER BY IDMFAVE) FROM maesfavea), (SELECT GROUP_CONCAT(CONCAT_WS("
            "'|', mesapvn, statusm, alerta, RESERVA) ORDER BY id) FROM mesaspv))"));
    }

    // A second service instance, usable once its initialization resolves, plays the other device
    // in the concurrency tests.
    static std::shared_ptr<MySqlService> otherDevice() {
        auto device = MySqlService::create();
        await(device->initialized());
        return device;
    }

private slots:
    void init() {
        db.emplace();
        seed(db->admin());
        console.emplace();
        service = MySqlService::create();
        await(service->initialized());
    }

    void cleanup() {
        // Released in the reverse order of init.
        service.reset();
        console.reset();
        db.reset();
    }

    void theOrderNamesEachLineByItsRow() {
        openM3();
        const std::optional<Order> order = await(service->getOrder(QStringLiteral("M3")));
        QVERIFY(order);
        // Each line must carry its own IDFAVE, so the two A1 lines are told apart by row, not by
        // article.
        QList<QStringList> read;
        for (const DataFaveItem &line : order->items)
            read << QStringList{QString::number(line.idfave), line.codart,
                                QString::number(line.canven), line.desser.value_or(QString())};
        QCOMPARE(read, (Rows{{QString::number(lineOf("M3", "A1", "Sin cebolla")), "A1", "2",
                              "Sin cebolla"},
                             {QString::number(lineOf("M3", "A1")), "A1", "3", ""},
                             {QString::number(lineOf("M3", "A2")), "A2", "2", ""}}));
    }

    // Two more on the "Sin cebolla" pizzas: the plain ones stay 3, and the bill counts 4 + 3.
    void addingUnitsGrowsTheChosenLineOnly() {
        openM3();
        // Rows are read before the change to show that the grown line keeps its row and no line is
        // added.
        const int sinCebolla = lineOf("M3", "A1", "Sin cebolla");
        const int plain = lineOf("M3", "A1");
        await(service->addQuantityToOrderItem(sinCebolla, QStringLiteral("009"),
                                              QStringLiteral("M3"), 2));
        // Only the Sin cebolla line goes from 2 to 4. With the 3 + 2 other units the header counts
        // 9, and the tax is 12.00 on 75.00.
        QCOMPARE(linesOf(QStringLiteral("M3")),
                 (Rows{{QString::number(sinCebolla), "A1", "4", "10.00", "Sin cebolla"},
                       {QString::number(plain), "A1", "3", "10.00", ""},
                       {QString::number(lineOf("M3", "A2")), "A2", "2", "2.50", ""}}));
        // 70 + 5 with 16 %.
        QCOMPARE(openHeader(QStringLiteral("M3")), QStringLiteral("75.00|12.00|87.00|9"));
    }

    void aLineOfAnotherTableIsNotThisOrders() {
        openM3();
        // M1 gets an open order of its own, so the row passed below exists, but under another
        // table.
        await(
            service->createPreOrder(header(QStringLiteral("M1")), {item(QStringLiteral("A1"), 1)}));
        const QString before = everything();
        // The M1 row is addressed with M3 as the table and is refused like an article not on the
        // order.
        QCOMPARE(failureOf(service->addQuantityToOrderItem(
                     lineOf("M1", "A1"), QStringLiteral("009"), QStringLiteral("M3"), 2)),
                 QStringLiteral(
                     "El ítem no existe en la orden actual. Añádelo como un nuevo producto."));
        QCOMPARE(everything(), before);
    }

    // One of two pizzas noted "Otra" and priced 9 goes to the separate account: it keeps its
    // note and price there, the other lines of the article stay as they were, and coming back
    // it joins its own line again.
    void movingUnitsMovesTheChosenLine() {
        openM3();
        // A third A1 line is written directly, with its own note, price 9.00, tax 16 and order
        // time.
        db->admin().exec(
            QStringLiteral("INSERT INTO detafavea (CODCLI, NROFAVE, CODART, CANVEN, PREVEN, "
                           "IVAVEN, DESSER, FECFACHAB, HORFACHAB) VALUES ('M3', 'FACTESPERA', "
                           "'A1', 2, 9.00, 16, 'Otra', '2025-03-07', '13:50:00')"));
        // Creates a split account of M3; its returned code is used as an account name below.
        const QString ghost = await(service->createNewSplitAccount(
            QStringLiteral("Ana"), QStringLiteral("007"), QStringLiteral("M3")));
        const int otra = lineOf("M3", "A1", "Otra");
        // The first three lines, which none of the moves below may alter.
        const Rows untouched = linesOf(QStringLiteral("M3")).mid(0, 3);

        // A move names the row, the article and the units; here 1 unit of the Otra row goes
        // across.
        await(service->moveItemsToSplitAccount(
            QStringLiteral("007"), ghost, {{otra, QStringLiteral("A1"), 1}}, QStringLiteral("M3")));
        QCOMPARE(linesOf(QStringLiteral("M3")),
                 (untouched + Rows{{QString::number(otra), "A1", "1", "9.00", "Otra"}}));
        QCOMPARE(linesOf(ghost).size(), 1);
        // The split account gets one new line with the note and price copied; its row number is
        // not compared.
        QCOMPARE(linesOf(ghost)[0].mid(1), (QStringList{"A1", "1", "9.00", "Otra"}));
        // What stays keeps the time it was ordered at.
        QCOMPARE(scalar(QStringLiteral("SELECT CONCAT(FECFACHAB, ' ', HORFACHAB) FROM detafavea "
                                       "WHERE IDFAVE = %1")
                            .arg(otra)),
                 QStringLiteral("2025-03-07 13:50:00"));
        // 9.00 at 16 % gives 1.44 tax, 10.44 in all, 1 unit.
        QCOMPARE(openHeader(ghost), QStringLiteral("9.00|1.44|10.44|1"));

        // The line holds 1, whatever the article's other lines hold.
        const QString before = everything();
        // M3 holds 2 + 3 + 1 = 6 units of A1, but this row holds 1, and the refusal counts only
        // the row.
        QCOMPARE(failureOf(service->moveItemsToSplitAccount(QStringLiteral("007"), ghost,
                                                            {{otra, QStringLiteral("A1"), 3}},
                                                            QStringLiteral("M3"))),
                 QStringLiteral("Intentando mover más ítems (3) de los disponibles (1) para A1."));
        QCOMPARE(everything(), before);

        // Moving back swaps source and destination: the split account is now the source and M3 the
        // target.
        await(service->moveItemsToSplitAccount(
            QStringLiteral("007"), QStringLiteral("M3"),
            {{lineOf(ghost, "A1", "Otra"), QStringLiteral("A1"), 1}}, ghost));
        // The unit rejoins the Otra row, which holds 2 again, instead of forming a new line.
        QCOMPARE(linesOf(QStringLiteral("M3")),
                 (untouched + Rows{{QString::number(otra), "A1", "2", "9.00", "Otra"}}));
        QVERIFY(linesOf(ghost).isEmpty());
        // The emptied split account keeps its header, with every amount at zero.
        QCOMPARE(openHeader(ghost), QStringLiteral("0.00|0.00|0.00|0"));
    }

    // An account deleted by another device meanwhile takes no lines.
    void movingToAnAccountThatIsGoneChangesNothing() {
        openM3();
        const QString before = everything();
        // No M3-1 account was created in this test.
        QCOMPARE(failureOf(service->moveItemsToSplitAccount(
                     QStringLiteral("007"), QStringLiteral("M3-1"),
                     {{lineOf("M3", "A2"), QStringLiteral("A2"), 1}}, QStringLiteral("M3"))),
                 QStringLiteral("La cuenta M3-1 ya no tiene una orden abierta."));
        QCOMPARE(everything(), before);
    }

    // Two devices move 2 of the 3 plain pizzas at the same moment: one move happens, the other
    // finds 1 left and is refused; no unit is made twice.
    void twoMovesOfOneLineAtOnce() {
        openM3();
        const QString ghost = await(service->createNewSplitAccount(
            QStringLiteral("Ana"), QStringLiteral("007"), QStringLiteral("M3")));
        const int plain = lineOf("M3", "A1");
        // A third connection holds the line, so both moves are under way before either runs.
        AdminConnection holder(db->name());
        // The FOR UPDATE lock lasts until the ROLLBACK below.
        holder.exec(QStringLiteral("START TRANSACTION; SELECT * FROM detafavea WHERE IDFAVE = %1 "
                                   "FOR UPDATE")
                        .arg(plain));
        const auto device = otherDevice();
        // Both devices ask for 2 of the 3 plain units, 4 in all.
        const Moves twoPlain{{plain, QStringLiteral("A1"), 2}};
        QFuture<void> first = service->moveItemsToSplitAccount(QStringLiteral("007"), ghost,
                                                               twoPlain, QStringLiteral("M3"));
        QFuture<void> second = device->moveItemsToSplitAccount(QStringLiteral("008"), ghost,
                                                               twoPlain, QStringLiteral("M3"));
        // Both moves are now blocked on the held row.
        QTRY_COMPARE(db->lockWaits(), 2);
        holder.exec(QStringLiteral("ROLLBACK"));

        // An empty failure text is taken as the move that went through.
        const QStringList failures{failureOf(first), failureOf(second)};
        QCOMPARE(failures.count(QString()), 1);
        QVERIFY(failures.contains(
            QStringLiteral("Intentando mover más ítems (2) de los disponibles (1) para A1.")));
        // 3 - 2 = 1 unit remains on the plain line.
        QCOMPARE(
            scalar(QStringLiteral("SELECT CANVEN FROM detafavea WHERE IDFAVE = %1").arg(plain)),
            QStringLiteral("1"));
        QCOMPARE(linesOf(ghost).size(), 1);
        QCOMPARE(linesOf(ghost)[0][2], QStringLiteral("2"));
        // 2 Sin cebolla + 1 plain + 2 moved = 5 across M3 and the split account, so no unit was
        // created twice.
        QCOMPARE(scalar(QStringLiteral("SELECT SUM(CANVEN) FROM detafavea WHERE NROFAVE = "
                                       "'FACTESPERA' AND CODART = 'A1'")),
                 QStringLiteral("5"));
        // 2 × 10 with 16 % tax gives 20.00, 3.20 and 23.20, with 2 units.
        QCOMPARE(openHeader(ghost), QStringLiteral("20.00|3.20|23.20|2"));
    }

    // Two administrators add an account to one table at the same moment: two accounts, each
    // with a code of its own.
    void twoAdministratorsCreateAccountsAtOnce() {
        openM3();
        AdminConnection holder(db->name());
        // Holding M3's table row makes both creations wait before either one runs.
        holder.exec(QStringLiteral(
            "START TRANSACTION; SELECT * FROM mesaspv WHERE mesapvn = 'M3' FOR UPDATE"));
        const auto device = otherDevice();
        QFuture<QString> ana = service->createNewSplitAccount(
            QStringLiteral("Ana"), QStringLiteral("007"), QStringLiteral("M3"));
        QFuture<QString> luis = device->createNewSplitAccount(
            QStringLiteral("Luis"), QStringLiteral("008"), QStringLiteral("M3"));
        QTRY_COMPARE(db->lockWaits(), 2);
        // COMMIT here releases the row without changing it.
        holder.exec(QStringLiteral("COMMIT"));

        const QString anaCode = await(ana);
        const QString luisCode = await(luis);
        // The order of the two codes is not fixed; the test only requires a different suffix for
        // each account.
        QCOMPARE((QSet<QString>{anaCode, luisCode}), (QSet<QString>{"M3-1", "M3-2"}));
        // Each account's mesaspv row and its header OBSVEN carry the name given when that account
        // was created.
        QCOMPARE(scalar(QStringLiteral("SELECT CONCAT_WS('|', permesapv, (SELECT OBSVEN FROM "
                                       "maesfavea WHERE CODCLI = '%1')) FROM mesaspv WHERE "
                                       "mesapvn = '%1'")
                            .arg(anaCode)),
                 QStringLiteral("Ana|Ana"));
        QCOMPARE(scalar(QStringLiteral("SELECT CONCAT_WS('|', permesapv, (SELECT OBSVEN FROM "
                                       "maesfavea WHERE CODCLI = '%1')) FROM mesaspv WHERE "
                                       "mesapvn = '%1'")
                            .arg(luisCode)),
                 QStringLiteral("Luis|Luis"));
    }

    void anAccountOfAnUnknownTableIsRefused() {
        QCOMPARE(failureOf(service->createNewSplitAccount(
                     QStringLiteral("Ana"), QStringLiteral("007"), QStringLiteral("X9"))),
                 QStringLiteral("La mesa X9 no existe."));
        // No table row was created for the unknown code, under any suffix.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM mesaspv WHERE mesapvn LIKE 'X9%'")),
                 QStringLiteral("0"));
    }

    // M1's order moves only to a visible, ordinary, free table with no alert or reservation.
    void whereAnOrderMayMove_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("message");
        const QString notFree = QStringLiteral("La mesa X1 no está libre para recibir la orden.");
        // %1 lists the columns beyond mesapv and mesapvn and %2 their values; any other column
        // keeps its default.
        const QString table = QStringLiteral("INSERT INTO mesaspv (mesapv, mesapvn, %1) VALUES "
                                             "('X1', 'X1', %2)");
        // An empty message means the move must succeed.
        QTest::newRow("ordinary and free") << table.arg("tipomesa", "1") << "X1"
                                           << "";
        // No setup is needed, because this case uses the seeded table L1.
        QTest::newRow("linked under another table") << ""
                                                    << "L1"
                                                    << "La mesa L1 no está libre para recibir la "
                                                       "orden.";
        QTest::newRow("separate account")
            << table.arg("tipomesa, origen_mesapvn", "5, 'M3'") << "X1" << notFree;
        QTest::newRow("delivery") << table.arg("tipomesa", "2") << "X1" << notFree;
        QTest::newRow("open table") << table.arg("tipomesa", "3") << "X1" << notFree;
        QTest::newRow("fair") << table.arg("tipomesa", "8") << "X1" << notFree;
        // This row sets the location, not the type, and the move is still refused.
        QTest::newRow("fair by location") << table.arg("ubicamesa", "'Feria'") << "X1" << notFree;
        QTest::newRow("courtesy") << table.arg("tipomesa", "9") << "X1" << notFree;
        QTest::newRow("waiter called") << table.arg("alerta", "2") << "X1" << notFree;
        // Two statements in one setup string: a table of type 1 plus an active reservation on it.
        QTest::newRow("reserved")
            << table.arg("tipomesa", "1") +
                   QStringLiteral("; INSERT INTO reserva (mesapvn_fk, nombre_cliente, estado) "
                                  "VALUES ('X1', 'Luisa', 'activa')")
            << "X1" << notFree;
        // X9 is never inserted.
        QTest::newRow("unknown") << ""
                                 << "X9"
                                 << "La mesa X9 no existe.";
    }

    void whereAnOrderMayMove() {
        QFETCH(QString, setup);
        QFETCH(QString, destination);
        QFETCH(QString, message);
        // Setup runs before M1's order exists.
        if (!setup.isEmpty())
            db->admin().exec(setup);
        await(
            service->createPreOrder(header(QStringLiteral("M1")), {item(QStringLiteral("A1"), 1)}));
        const QString before = everything();
        QCOMPARE(failureOf(service->changeOrderTable(QStringLiteral("007"), destination,
                                                     QStringLiteral("M1"))),
                 message);
        // On success the open header now has the destination as CODCLI; on refusal nothing
        // changed.
        if (message.isEmpty())
            QCOMPARE(scalar(QStringLiteral("SELECT CODCLI FROM maesfavea WHERE NROFAVE = "
                                           "'FACTESPERA'")),
                     destination);
        else
            QCOMPARE(everything(), before);
    }

    // The separate accounts would stay behind for the next party at the table: the order stays
    // until they are gone.
    void aTableWithSeparateAccountsKeepsItsOrder() {
        openM3();
        const QString ghost = await(service->createNewSplitAccount(
            QStringLiteral("Ana"), QStringLiteral("007"), QStringLiteral("M3")));
        const QString before = everything();
        // Refused while the split account still exists.
        QCOMPARE(failureOf(service->changeOrderTable(QStringLiteral("007"), QStringLiteral("M4"),
                                                     QStringLiteral("M3"))),
                 QStringLiteral("La mesa M3 tiene cuentas separadas: devuelve sus ítems a la "
                                "cuenta principal y elimínalas antes de cambiar de mesa."));
        QCOMPARE(everything(), before);

        // Once the split account is deleted, the same move succeeds.
        await(service->deleteSplitAccount(ghost));
        await(service->changeOrderTable(QStringLiteral("007"), QStringLiteral("M4"),
                                        QStringLiteral("M3")));
        QCOMPARE(scalar(QStringLiteral("SELECT CODCLI FROM maesfavea WHERE NROFAVE = "
                                       "'FACTESPERA'")),
                 QStringLiteral("M4"));
    }
};

QTEST_GUILESS_MAIN(TestOrderScreenOperations)
#include "tst_order_screen_operations.moc"
