/*
 * Exercises a MySqlService against a fresh, seeded test database in every test. It covers how an
 * open table account is read, extended with new items or with more units on one line, annotated,
 * flagged for a pre-bill and deleted. Each test opens table M1's account through createPreOrder
 * and runs one service call. It then checks the stored rows with admin SQL rather than through the
 * service. Failure cases take everything() before the call and compare it after, so a refused call
 * must leave lines, headers and the ticket counter as they were.
 */
#include "services/mysql_service.h"
#include "support/diagnostics_capture.h"
#include "support/order_fixture.h"
#include "support/test_database.h"

#include <QTest>
#include <optional>

using namespace orderfixture;
using Rows = QList<QStringList>;

// Each test slot gets its own database, log capture and service from init, and cleanup destroys
// them, so no state carries over between tests.
class TestOrderMaintenance : public QObject {
    Q_OBJECT

    std::optional<TestDatabase> db;
    // Collects the service's log output. openM1 clears it, so later assertions see only the lines
    // of the operation under test.
    std::optional<DiagnosticsCapture> console;
    std::shared_ptr<MySqlService> service;

    // Both helpers query through the admin connection, not the service, so they show what was
    // actually committed.
    Rows rows(const QString &sql) { return db->admin().rows(sql); }
    QString scalar(const QString &sql) { return db->admin().scalar(sql); }

    // Table M1's order: 2 pizzas (10 + 16 %), 3 soft drinks (2.50 + 16 %), 1 water (untaxed).
    void openM1() {
        PreOrderHeader order = header(QStringLiteral("M1"));
        order.observacion = QStringLiteral("Cumpleaños");
        // TOTCANV is set to 6, the 2 + 3 + 1 units of the three items below.
        order.totcanv = 6;
        // Besides the open account, this writes the first kitchen ticket CMCM01 and leaves the
        // counter in numeros at 1; later tests count from these.
        await(service->createPreOrder(
            order, {item(QStringLiteral("A1"), 2, QStringLiteral("Sin queso")),
                    item(QStringLiteral("A2"), 3), item(QStringLiteral("A3"), 1)}));
        // Drops the creation's log lines so each test's checks see only its own operation.
        console->clear();
    }

    // The row of the open line of `codart` on M1; 0 when there is none.
    int lineOf(const QString &codart) {
        // When no line matches, the empty result converts to 0. addQuantityFailures relies on this
        // for an article that is not on the order.
        return scalar(QStringLiteral("SELECT IDFAVE FROM detafavea WHERE CODCLI = 'M1' AND "
                                     "NROFAVE = 'FACTESPERA' AND CODART = '%1'")
                          .arg(codart))
            .toInt();
    }

    QString openHeader(const QString &mesapvn = QStringLiteral("M1")) {
        // Joins subtotal, tax, total, units and CODPER with '|'; for example
        // 53.50|8.00|61.50|9|008 after the addition test.
        return scalar(QStringLiteral("SELECT CONCAT_WS('|', SUBTOTV, TOTIVAV, MTOEFE, TOTCANV, "
                                     "CODPER) FROM maesfavea WHERE CODCLI = '%1' AND NROFAVE = "
                                     "'FACTESPERA'")
                          .arg(mesapvn));
    }

    // Everything but the lines' and headers' identifiers, to show an operation changed nothing.
    QString everything() {
        // Also takes the counter in numeros, so a ticket number used up by a refused call shows as
        // a difference.
        return scalar(QStringLiteral(
            "SELECT CONCAT_WS('#', (SELECT GROUP_CONCAT(CONCAT_WS('|', CODCLI, NROFAVE, CANVEN, "
            "PREVEN) ORDER BY IDFAVE) FROM detafavea), (SELECT GROUP_CONCAT(CONCAT_WS('|', CODCLI, "
            "NROFAVE, MTOEFE, TOTCANV, OBSVEN, STATUSIC) ORDER BY IDMFAVE) FROM maesfavea), "
            "(SELECT nrofvcm FROM numeros))"));
    }

private slots:
    void init() {
        // A new database is seeded before the service is created, so the service starts on the
        // seeded tables.
        db.emplace();
        seed(db->admin());
        console.emplace();
        service = MySqlService::create();
        // No test step runs until the service's initialization future has resolved.
        await(service->initialized());
    }

    void cleanup() {
        // Released in the reverse order of init: the service first, then the log capture, then the
        // database.
        service.reset();
        console.reset();
        db.reset();
    }

    void getOrderReadsTheOpenAccount() {
        openM1();
        // Adds a line for article GONE, which is not in the catalogue, with a NULL note and time,
        // to see how getOrder fills the fields it cannot join.
        db->admin().exec(QStringLiteral(
            "INSERT INTO detafavea (CODCLI, NROFAVE, CODART, CANVEN, DESSER, HORFACHAB) VALUES "
            "('M1', 'FACTESPERA', 'GONE', 1, NULL, NULL)"));
        const std::optional<Order> order = await(service->getOrder(QStringLiteral("M1")));
        QVERIFY(order);
        QCOMPARE(order->mesapvn, QStringLiteral("M1"));
        // 28.50 before tax (20 + 7.50 + 1) plus 3.20 + 1.20 tax on pizzas and soft drinks; the
        // GONE line adds nothing.
        QCOMPARE(order->total, 32.9);
        QCOMPARE(order->obsven, std::optional(QStringLiteral("Cumpleaños")));
        QCOMPARE(order->fecha, std::optional(QStringLiteral("2025-03-07")));
        QCOMPARE(order->items.size(), 4);
        const DataFaveItem &pizza = order->items[0];
        QCOMPARE(pizza.codcli, QStringLiteral("M1"));
        QCOMPARE(pizza.nrofave, QStringLiteral("FACTESPERA"));
        QCOMPARE(pizza.codart, QStringLiteral("A1"));
        QCOMPARE(pizza.canven, 2);
        QCOMPARE(pizza.desser, std::optional(QStringLiteral("Sin queso")));
        QCOMPARE(pizza.desart, std::optional(QStringLiteral("Pizza")));
        QCOMPARE(pizza.preciop, 11.6); // tax-inclusive, from the current rates
        QCOMPARE(pizza.horfachab, std::optional(QStringLiteral("13:45:10")));
        // 2.50 with 16 % gives 2.9, while the untaxed water stays at 1.0.
        QCOMPARE(order->items[1].preciop, 2.9);
        QCOMPARE(order->items[2].preciop, 1.0);
        // A line whose article left the catalogue: no name, no price.
        const DataFaveItem &gone = order->items[3];
        // A missing name or note comes back as a present but empty optional. The missing time
        // comes back as nullopt, and the price as 0.0 with a debug line.
        QCOMPARE(gone.desart, std::optional(QString()));
        QCOMPARE(gone.desser, std::optional(QString()));
        QCOMPARE(gone.preciop, 0.0);
        QCOMPARE(gone.horfachab, std::nullopt);
        QVERIFY(
            console->lines().contains(QStringLiteral("DEBUG: Field preciop is null in getOrder")));
        QVERIFY(console->lines().contains(QStringLiteral("DEBUG: Orden obtenida: 4 ítems")));
    }

    void getOrderWithoutAnOpenAccount() {
        // A table without an account resolves to nullopt after a log line; it is not a failure.
        QCOMPARE(await(service->getOrder(QStringLiteral("M2"))), std::nullopt);
        QVERIFY(console->lines().contains(QStringLiteral(
            "2️⃣ RESULTADO: No se encontró cabecera (maesfavea) para la mesa M2.")));
        // Cleared so the next comparison can require that an empty table code logs exactly one
        // line and nothing more.
        console->clear();
        QCOMPARE(await(service->getOrder(QString())), std::nullopt);
        QCOMPARE(console->lines(),
                 QStringList(QStringLiteral(
                     "‼️ ERROR DETECTADO: Se llamó a getOrder con un mesapvn VACÍO.")));
    }

    // 2 more pizzas on a table that has 2: a ticket for the 2 new ones, the open account
    // recomputed from all its lines.
    void addItemsSendsATicketAndRecomputes() {
        openM1();
        // The items go both to the open account and to a new kitchen ticket, and the call returns
        // only the ticket's code under seguimiento.
        const QVariantMap result = await(service->addItemsToExistingOrder(
            QStringLiteral("008"), QStringLiteral("M1"),
            {item(QStringLiteral("A1"), 2, QStringLiteral("Bien cocida"), 2, 11.6),
             item(QStringLiteral("A4"), 1)},
            QStringLiteral("Segunda ronda")));
        QCOMPARE(result, (QVariantMap{{QStringLiteral("seguimiento"), QStringLiteral("CMCM02")}}));

        // Without a unique key on the lines the new units form a line of their own.
        QCOMPARE(scalar(QStringLiteral("SELECT SUM(CANVEN) FROM detafavea WHERE CODCLI = 'M1' AND "
                                       "NROFAVE = 'FACTESPERA' AND CODART = 'A1'")),
                 QStringLiteral("4"));
        // IDFAVE > 6 skips the six rows openM1 wrote: three lines in the account and three on
        // ticket CMCM01.
        const QString added = QStringLiteral(
            "SELECT NROFAVE, CODART, CANVEN, PREVEN, PREVENR, TIVAV, IVAVEN, DESSER, NROCOMR, "
            "TIPVEND FROM detafavea WHERE CODCLI = 'M1' AND IDFAVE > 6 ORDER BY IDFAVE");
        // Each new item is written twice, once under FACTESPERA and once under the ticket, whose
        // copy also carries the ticket code in NROCOMR.
        QCOMPARE(
            rows(added),
            (Rows{
                {"FACTESPERA", "A1", "2", "10.00", "11.60", "2", "16.00", "Bien cocida", "", "1"},
                {"CMCM02", "A1", "2", "10.00", "11.60", "2", "16.00", "Bien cocida", "CMCM02", "2"},
                {"FACTESPERA", "A4", "1", "5.00", "1.00", "3", "8.00", "", "", "1"},
                {"CMCM02", "A4", "1", "5.00", "1.00", "3", "8.00", "", "CMCM02", "1"}}));
        // Ticket: 20 + 3.20 and 5 + 0.40.
        QCOMPARE(scalar(QStringLiteral(
                     "SELECT CONCAT_WS('|', TIPFAVE, CODPER, OBSVEN, SUBTOTV, TOTIVAV, MTOEFE, "
                     "TOTCANV, STATUSIC, STATUSU) FROM maesfavea WHERE NROFAVE = 'CMCM02'")),
                 QStringLiteral("17|008|Segunda ronda|25.00|3.60|28.60|3|0|2"));
        // Open account: 28.50 + 4.40 before, 25 + 3.60 added.
        QCOMPARE(openHeader(), QStringLiteral("53.50|8.00|61.50|9|008"));
        // The counter went from 1 to 2, matching the new ticket code CMCM02.
        QCOMPARE(scalar(QStringLiteral("SELECT nrofvcm FROM numeros")), QStringLiteral("2"));
        QVERIFY(console->lines().contains(
            QStringLiteral("DEBUG: Ítems añadidos exitosamente. Nueva comanda: CMCM02")));
    }

    // Each row gives a table, an article to add after A2, and the exact failure text. An empty
    // codart stands for an empty item list.
    void addItemsFailures_data() {
        QTest::addColumn<QString>("mesapvn");
        QTest::addColumn<QString>("codart");
        QTest::addColumn<QString>("message");
        QTest::newRow("no open account")
            << "M2"
            << "A1"
            << "No se encontró una orden abierta ('FACTESPERA') para la mesa M2.";
        QTest::newRow("unknown article") << "M1"
                                         << "ZZ"
                                         << "El artículo ZZ no existe o no está activo.";
        QTest::newRow("no items") << "M1"
                                  << ""
                                  << "La lista de nuevos ítems no puede estar vacía.";
    }

    void addItemsFailures() {
        QFETCH(QString, mesapvn);
        QFETCH(QString, codart);
        QFETCH(QString, message);
        openM1();
        // Equality with this snapshot afterwards shows that even the valid A2 item ahead of the
        // failing one was not written.
        const QString before = everything();
        const QList<PreOrderItem> items =
            codart.isEmpty() ? QList<PreOrderItem>()
                             : QList{item(QStringLiteral("A2"), 1), item(codart, 1)};
        QCOMPARE(failureOf(service->addItemsToExistingOrder(QStringLiteral("007"), mesapvn, items,
                                                            QString())),
                 message);
        QCOMPARE(everything(), before);
    }

    // Another device moves the account of M1 to M2 while lines are added to M1: the addition
    // waits for the move and then finds no open account, instead of leaving lines (and a
    // ticket) under M1 that the bill of M2 never shows.
    void addItemsWaitsForAMoveOfTheAccount() {
        openM1();
        const QString accountLines =
            QStringLiteral("SELECT CODCLI, CODART, CANVEN FROM detafavea WHERE NROFAVE = "
                           "'FACTESPERA' ORDER BY IDFAVE");
        // The move resets the source table last: holding that row stops it before its commit.
        AdminConnection floor(db->name());
        floor.exec(QStringLiteral(
            "START TRANSACTION; SELECT mesapvn FROM mesaspv WHERE mesapvn = 'M1' FOR UPDATE"));
        // The move of M1's account to M2 now blocks on that lock, which lockWaits counts as 1.
        QFuture<void> move = service->changeOrderTable(QStringLiteral("007"), QStringLiteral("M2"),
                                                       QStringLiteral("M1"));
        QTRY_COMPARE(db->lockWaits(), 1);

        // Started while the move is still blocked.
        QFuture<QVariantMap> addition =
            service->addItemsToExistingOrder(QStringLiteral("007"), QStringLiteral("M1"),
                                             {item(QStringLiteral("A4"), 1)}, QString());
        // Goes on once the addition has either already settled or is queued as a second lock
        // waiter.
        QTRY_VERIFY(addition.isFinished() || db->lockWaits() == 2);
        // Releasing the row lets the move commit first. The addition then finds no open account on
        // M1.
        floor.exec(QStringLiteral("ROLLBACK"));
        await(move);

        QCOMPARE(
            failureOf(addition),
            QStringLiteral("No se encontró una orden abierta ('FACTESPERA') para la mesa M1."));
        // All three open lines now belong to M2, and no A4 line was added to any open account.
        QCOMPARE(rows(accountLines),
                 (Rows{{"M2", "A1", "2"}, {"M2", "A2", "3"}, {"M2", "A3", "1"}}));
        // Only openM1's ticket has TIPFAVE 17, so the refused addition printed no ticket.
        QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(NROFAVE) FROM maesfavea WHERE "
                                       "TIPFAVE = 17")),
                 QStringLiteral("CMCM01"));
    }

    // 2 more soft drinks on the 3 of the open account: amounts and the unit count follow.
    void addQuantityRecomputesTheHeader() {
        openM1();
        // Picks the line by its row. The header's CODPER becomes 009, the code passed here.
        await(service->addQuantityToOrderItem(lineOf(QStringLiteral("A2")), QStringLiteral("009"),
                                              QStringLiteral("M1"), 2));
        QCOMPARE(scalar(QStringLiteral("SELECT CANVEN FROM detafavea WHERE CODCLI = 'M1' AND "
                                       "NROFAVE = 'FACTESPERA' AND CODART = 'A2'")),
                 QStringLiteral("5"));
        // 20 + 12.50 + 1 = 33.50, tax 3.20 + 2.00 = 5.20; 8 units.
        QCOMPARE(openHeader(), QStringLiteral("33.50|5.20|38.70|8|009"));
        // No kitchen ticket for added units.
        QCOMPARE(scalar(QStringLiteral("SELECT CANVEN FROM detafavea WHERE NROFAVE = 'CMCM01' AND "
                                       "CODART = 'A2'")),
                 QStringLiteral("3"));
        // The counter is still 1, so adding units took no ticket number.
        QCOMPARE(scalar(QStringLiteral("SELECT nrofvcm FROM numeros")), QStringLiteral("1"));
    }

    void addQuantityFailures_data() {
        QTest::addColumn<QString>("codart");
        QTest::addColumn<int>("cantidad");
        QTest::addColumn<QString>("message");
        // The A5 row relies on lineOf returning 0 for an article that is not on M1.
        QTest::newRow("not on the order")
            << "A5" << 1 << "El ítem no existe en la orden actual. Añádelo como un nuevo producto.";
        // Zero and negative counts are refused, and the everything() comparison shows nothing was
        // written.
        QTest::newRow("zero") << "A2" << 0 << "La cantidad a añadir debe ser positiva.";
        QTest::newRow("negative") << "A2" << -1 << "La cantidad a añadir debe ser positiva.";
    }

    void addQuantityFailures() {
        QFETCH(QString, codart);
        QFETCH(int, cantidad);
        QFETCH(QString, message);
        openM1();
        const QString before = everything();
        QCOMPARE(failureOf(service->addQuantityToOrderItem(lineOf(codart), QStringLiteral("007"),
                                                           QStringLiteral("M1"), cantidad)),
                 message);
        QCOMPARE(everything(), before);
    }

    void observation() {
        openM1();
        // Only the open FACTESPERA header's OBSVEN changes.
        await(service->updateOrderObservation(QStringLiteral("M1"), QStringLiteral("Sin prisa")));
        QCOMPARE(
            scalar(QStringLiteral("SELECT OBSVEN FROM maesfavea WHERE NROFAVE = 'FACTESPERA'")),
            QStringLiteral("Sin prisa"));
        QVERIFY(console->lines().contains(
            QStringLiteral("DEBUG: Observación actualizada con éxito. Filas afectadas: 1")));
        // The ticket keeps what the kitchen was told.
        QCOMPARE(scalar(QStringLiteral("SELECT OBSVEN FROM maesfavea WHERE NROFAVE = 'CMCM01'")),
                 QStringLiteral("Cumpleaños"));

        // A table without an order is not an error here: the call resolves and only logs.
        await(service->updateOrderObservation(QStringLiteral("M2"), QStringLiteral("Nada")));
        QVERIFY(console->lines().contains(QStringLiteral(
            "DEBUG: No se encontró una orden para actualizar la observación, o la observación no "
            "cambió.")));
        // An empty table code, by contrast, makes the call fail.
        QCOMPARE(failureOf(service->updateOrderObservation(QString(), QStringLiteral("x"))),
                 QStringLiteral("El código de la mesa (mesapvn) no puede estar vacío."));
    }

    void preBillRequest() {
        openM1();
        // After the request, both the ticket (17) and the open header (99) show STATUSIC 0.
        await(service->updateOrderStatus(QStringLiteral("M1")));
        QCOMPARE(rows(QStringLiteral("SELECT TIPFAVE, STATUSIC FROM maesfavea ORDER BY TIPFAVE")),
                 (Rows{{"17", "0"}, {"99", "0"}}));
        const QString refused =
            QStringLiteral("Error al actualizar estado: Exception: No se encontró una orden para "
                           "actualizar");
        // A repeat on M1 gets the same refusal text as M2, which has no order. For M2 the service
        // also logs that no row was updated.
        QCOMPARE(failureOf(service->updateOrderStatus(QStringLiteral("M1"))), refused);
        QCOMPARE(failureOf(service->updateOrderStatus(QStringLiteral("M2"))), refused);
        QVERIFY(console->lines().contains(
            QStringLiteral("DEBUG: No se actualizó ninguna fila para mesapvn: M2")));
        // The failure is logged again with the exception text; only the start of that line is
        // matched.
        QVERIFY(!console
                     ->linesContaining(QStringLiteral("DEBUG: Error al actualizar StatusIC: "
                                                      "Exception: No se encontró una orden"))
                     .isEmpty());
    }

    void deleteOrderKeepsTheTickets() {
        openM1();
        // Gives M1 and M2 a customer and alerta 4, so the reset of M1 can be told apart from M2,
        // which must keep them.
        db->admin().exec(
            QStringLiteral("UPDATE mesaspv SET NOMBRER = 'Ana', TELEFONOR = "
                           "'584141234567', CEDULAR = 'V1', alerta = 4 WHERE mesapvn IN ('M1', "
                           "'M2')"));
        await(service->deleteOrder(QStringLiteral("M1")));
        // Only ticket CMCM01's lines and header remain; the FACTESPERA lines and header of M1 are
        // gone.
        QCOMPARE(rows(QStringLiteral("SELECT DISTINCT NROFAVE FROM detafavea")),
                 (Rows{{"CMCM01"}}));
        QCOMPARE(rows(QStringLiteral("SELECT NROFAVE FROM maesfavea")), (Rows{{"CMCM01"}}));
        // The table is free for the next sale again: customer and claim mark are gone.
        QCOMPARE(rows(QStringLiteral("SELECT mesapvn, NOMBRER, TELEFONOR, CEDULAR, alerta FROM "
                                     "mesaspv WHERE mesapvn IN ('M1', 'M2') ORDER BY mesapvn")),
                 (Rows{{"M1", "", "", "", "1"}, {"M2", "Ana", "584141234567", "V1", "4"}}));
        // An empty table code fails before anything is deleted.
        QCOMPARE(failureOf(service->deleteOrder(QString())),
                 QStringLiteral("El código de la mesa (mesapvn) no puede estar vacío."));
    }
};

QTEST_GUILESS_MAIN(TestOrderMaintenance)
#include "tst_order_maintenance.moc"
