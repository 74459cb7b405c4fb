// The order screen's logic against the real database, with the user's dialog answers scripted:
// loading, the line time, units added to one line, the observation, the pre-bill, the split
// bill and the catalogue (both reload the order when they close) and moving the order.

#include "app/dialog_requests.h"
#include "core/money.h"
#include "screens/order_screen/order_dialogs.h"
#include "screens/order_screen_fixture.h"
#include "screens/products_screen/products_screen.h"
#include "screens/split_screen/split_dialogs.h"
#include "support/diagnostics_capture.h"

#include <QTest>

using namespace orderfixture;

namespace {
// The headings of the lines on screen.
QStringList headings(const OrderScreen &screen) {
    QStringList shown;
    // Each entry of linesForView is a QVariant holding an OrderLine, and only its heading is kept,
    // so the list keeps the on-screen order.
    for (const QVariant &line : screen.linesForView())
        shown << line.value<OrderLine>().heading;
    return shown;
}
} // namespace

// init builds a fresh OrderScreenFixture for every test slot and cleanup drops it, so database
// writes, scripted dialog answers and notices from one test never reach the next.
class TestOrderFlows : public QObject {
    Q_OBJECT

    std::optional<OrderScreenFixture> f;

    // Dereferences the fixture, so it is valid only between init and cleanup.
    Navigator &navigator() { return *f->shell.navigator(); }
    // Table M3's order: 2 pizzas "Sin cebolla", 3 plain pizzas and 2 soft drinks.
    void sendM3() {
        // Later tests rely on this order of lines: index 0 is the pizzas with the note, index 1
        // the plain pizzas and index 2 the drinks.
        f->sendOrder(QStringLiteral("M3"),
                     {item(QStringLiteral("A1"), 2, QStringLiteral("Sin cebolla")),
                      item(QStringLiteral("A1"), 3), item(QStringLiteral("A2"), 2)});
    }
    // Blocks until the coroutine has finished, so the checks after it see every dialog it consumed
    // and every write it made.
    void run(QCoro::Task<> flow) { QCoro::waitFor(std::move(flow)); }

private slots:
    void init() { f.emplace(); }
    void cleanup() { f.reset(); }

    // The observation is written straight into the order header after sending, so the screen can
    // only show it by reading OBSVEN when it loads.
    void showsTheOrderOfTheTable() {
        sendM3();
        f->exec(QStringLiteral("UPDATE maesfavea SET OBSVEN = 'Cumpleaños' WHERE NROFAVE = "
                               "'FACTESPERA'"));
        OrderScreen &screen = f->openOrder(QStringLiteral("M3"));
        QCOMPARE(screen.title(), QStringLiteral("Revisar Orden - Mesa M3"));
        QCOMPARE(screen.loadState(), LoadState::Ready);
        QCOMPARE(screen.observation(), QStringLiteral("Cumpleaños"));
        const QVariantList lines = screen.linesForView();
        // There are three lines, not two: the pizzas with a note and the plain ones share article
        // A1 but stay on separate lines.
        QCOMPARE(lines.size(), 3);
        // Prices with their 16 %: 11,60 and 2,90.
        QCOMPARE(lines[0].value<OrderLine>(),
                 (OrderLine{"2x Pizza", "Nota: Sin cebolla", formatBs(23.2)}));
        // 3 × 11,60 = 34,80.
        QCOMPARE(lines[1].value<OrderLine>(), (OrderLine{"3x Pizza", "", formatBs(34.8)}));
        // 23,20 + 34,80 + 2 × 2,90 = 63,80.
        QCOMPARE(screen.totalText(), QStringLiteral("Bs 63,80"));
    }

    // Both rows must end in LoadState::Empty. One has no header at all; the other has a FACTESPERA
    // header for M1 with no detail lines.
    void anEmptyOrder_data() {
        QTest::addColumn<bool>("header");
        QTest::newRow("no order") << false;
        QTest::newRow("an order without lines") << true;
    }

    void anEmptyOrder() {
        QFETCH(bool, header);
        if (header)
            f->exec(QStringLiteral("INSERT INTO maesfavea (CODCLI, NROFAVE, TIPFAVE) VALUES ('M1', "
                                   "'FACTESPERA', 99)"));
        OrderScreen &screen = f->openOrder(QStringLiteral("M1"));
        QCOMPARE(screen.loadState(), LoadState::Empty);
        QVERIFY(screen.linesForView().isEmpty());
    }

    void withoutATableNothingLoads() {
        DiagnosticsCapture console;
        // The placeholder stands below the order screen, as the floor does in the program, so
        // pushing the screen leaves a stack of depth 2.
        f->shell.navigator()->replaceAll(new PlaceholderScreen(f->shell, QStringLiteral("Mesas")));
        // The options carry only a user and no table.
        auto *screen = new OrderScreen(f->shell, {.user = OrderScreenFixture::administrator()});
        navigator().push(screen);
        QCOMPARE(screen->title(), QStringLiteral("Error"));
        QVERIFY(!screen->hasTable());
        QVERIFY(!screen->refreshing());
        // Without a table no load is started: nothing in the diagnostics mentions the order query
        // or the search.
        QVERIFY(console.linesContaining(QStringLiteral("getOrder")).isEmpty());
        QVERIFY(console.linesContaining(QStringLiteral("Buscando orden")).isEmpty());
    }

    void aFailedLoadIsSaidAndAReloadKeepsTheOrder() {
        sendM3();
        // Renaming the detail table makes the order query fail while the header row stays in
        // place.
        f->exec(QStringLiteral("RENAME TABLE detafavea TO detafavea_fuera"));
        OrderScreen &screen = f->openOrder(QStringLiteral("M3"));
        QCOMPARE(screen.loadState(), LoadState::Failed);
        // Only the start of the text is fixed; the rest is the database's own error message.
        QVERIFY2(screen.failureText().startsWith(QStringLiteral(
                     "Error al cargar la orden: Exception: Error al obtener orden: ")),
                 qPrintable(screen.failureText()));

        f->exec(QStringLiteral("RENAME TABLE detafavea_fuera TO detafavea"));
        // The probe runs the screen's load coroutine again, so the test can wait for it to finish.
        run(OrderScreenProbe::load(screen));
        QCOMPARE(screen.loadState(), LoadState::Ready);
        // Now a reload fails: the lines on screen stay, and the failure is said.
        f->exec(QStringLiteral("RENAME TABLE detafavea TO detafavea_fuera"));
        // This time the load fails over lines already shown. The state stays Ready, the three
        // lines stay, and the failure goes out as one notice instead of the failure text.
        run(OrderScreenProbe::load(screen));
        QCOMPARE(screen.loadState(), LoadState::Ready);
        QCOMPARE(headings(screen).size(), 3);
        const QStringList notices = f->takeNotices();
        QCOMPARE(notices.size(), 1);
        QVERIFY(notices[0].startsWith(QStringLiteral("Error al cargar la orden: ")));
        // Gives the table back its name before the test ends.
        f->exec(QStringLiteral("RENAME TABLE detafavea_fuera TO detafavea"));
    }

    // Each row holds the stored date, the stored time, the expected message and the expected
    // registeredAt. All are measured against a fixed now of 15:00:30 on 7 March 2025.
    void lineTime_data() {
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<QString>("horfachab");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("registeredAt");
        // Now is 7 March 2025 at 15:00:30.
        QTest::newRow("75 minutes") << "2025-03-07"
                                    << "13:45:00"
                                    << "Hace 1 hora y 15 min."
                                    << "13:45:00";
        QTest::newRow("two hours") << "2025-03-07"
                                   << "13:00:00"
                                   << "Hace 2 horas y 0 min."
                                   << "13:00:00";
        // 14:59:00 to 15:00:30 is 90 seconds, yet the message says 1 minute, so partial minutes
        // are dropped.
        QTest::newRow("1 minute") << "2025-03-07"
                                  << "14:59:00"
                                  << "Hace 1 minuto."
                                  << "14:59:00";
        QTest::newRow("59 minutes") << "2025-03-07"
                                    << "14:01:00"
                                    << "Hace 59 minutos."
                                    << "14:01:00";
        // The gap here is 30 seconds, which is under one minute.
        QTest::newRow("this minute") << "2025-03-07"
                                     << "15:00:00"
                                     << "Hace menos de un minuto."
                                     << "15:00:00";
        // A time after now gives its own message instead of a negative span.
        QTest::newRow("later than the clock") << "2025-03-07"
                                              << "15:05:00"
                                              << "Recién comandado."
                                              << "15:05:00";
        // Read as that day at 13:45: the seconds are left out.
        QTest::newRow("day with slashes") << "07/03/2025"
                                          << "13:45:59"
                                          << "Hace 1 hora y 15 min."
                                          << "13:45:59";
        // The same clock time a day earlier gives 24 hours, so the span is counted in hours and
        // never in days.
        QTest::newRow("the day before") << "06/03/2025"
                                        << "15:00:00"
                                        << "Hace 24 horas y 0 min."
                                        << "15:00:00";
        // Without a time, registeredAt falls back to "N/A". Without a date it still shows the
        // stored time.
        QTest::newRow("no time") << "2025-03-07"
                                 << ""
                                 << "No se pudo determinar la hora."
                                 << "N/A";
        QTest::newRow("no date") << ""
                                 << "13:45:00"
                                 << "No se pudo determinar la hora."
                                 << "13:45:00";
        // Both unreadable rows keep the raw text as registeredAt and log one parsing error each,
        // as lineTime checks.
        QTest::newRow("unreadable time") << "2025-03-07"
                                         << "mediodía"
                                         << "Error de formato."
                                         << "mediodía";
        QTest::newRow("unreadable date") << "7 de marzo"
                                         << "13:45:00"
                                         << "Error de formato."
                                         << "13:45:00";
    }

    // lineTime is tested on its own, without a screen, with now passed in so the results do not
    // depend on the real clock.
    void lineTime() {
        QFETCH(QString, fecha);
        QFETCH(QString, horfachab);
        QFETCH(QString, message);
        QFETCH(QString, registeredAt);
        DiagnosticsCapture console;
        const QDateTime now(QDate(2025, 3, 7), QTime(15, 0, 30));
        // Empty columns become std::nullopt, so the "no time" and "no date" rows test a missing
        // value and not an empty string.
        const auto optional = [](const QString &text) {
            return text.isEmpty() ? std::nullopt : std::optional(text);
        };
        const LineTime time = ::lineTime(optional(fecha), optional(horfachab), now);
        QCOMPARE(time.message, message);
        QCOMPARE(time.registeredAt, registeredAt);
        // Exactly one "Error parseando fecha/hora: " line is expected for the two "Error de
        // formato." rows, and none for any other row.
        QCOMPARE(console.linesContaining(QStringLiteral("Error parseando fecha/hora: ")).size(),
                 message == QStringLiteral("Error de formato.") ? 1 : 0);
    }

    // The dialog of a line: its name as the title, or "Detalle del Ítem" without one.
    void tappingALineSaysWhenItWasOrdered() {
        sendM3();
        // Adds a fourth line, at index 3, for article ZZ. The header comment of this test shows it
        // has no name.
        f->exec(QStringLiteral("INSERT INTO detafavea (CODCLI, NROFAVE, CODART, CANVEN) VALUES "
                               "('M3', 'FACTESPERA', 'ZZ', 1)"));
        OrderScreen &screen = f->openOrder(QStringLiteral("M3"));
        // One answer is queued for each of the two dialogs below, and they are used in the order
        // the dialogs open.
        f->dialogs.answerNext<LineTimeRequest>(true);
        f->dialogs.answerNext<LineTimeRequest>(true);
        run(OrderScreenProbe::showLineTime(screen, 0));
        run(OrderScreenProbe::showLineTime(screen, 3));
        // shown(n) reads the n-th recorded request of that type: 0 for the pizza line, 1 for the
        // ZZ line.
        const LineTimeRequest pizza = f->dialogs.shown<LineTimeRequest>(0);
        QCOMPARE(pizza.title, QStringLiteral("Pizza"));
        QCOMPARE(pizza.registeredAt, QStringLiteral("13:45:10"));
        // The order was sent on 7 March 2025.
        QVERIFY2(pizza.message.startsWith(QStringLiteral("Hace ")), qPrintable(pizza.message));
        const LineTimeRequest unknown = f->dialogs.shown<LineTimeRequest>(1);
        QCOMPARE(unknown.title, QStringLiteral("Detalle del Ítem"));
        // The ZZ line has no time, so it gets "N/A" and the message for an undetermined time.
        QCOMPARE(unknown.registeredAt, QStringLiteral("N/A"));
        QCOMPARE(unknown.message, QStringLiteral("No se pudo determinar la hora."));
        // Without a description, the heading falls back to "Sin descripción" but keeps the "1x"
        // quantity.
        QCOMPARE(headings(screen)[3], QStringLiteral("1x Sin descripción"));
    }

    // Two pizza lines of an open table: "Añadir más" on the plain one adds to that one only.
    void addingUnitsGrowsTheTappedLineOnly() {
        // Type 3 on the table, together with isMesaAbierta and a waiter, is the setup in which the
        // screen allows adding units.
        f->exec(QStringLiteral("UPDATE mesaspv SET tipomesa = 3 WHERE mesapvn = 'M3'"));
        sendM3();
        OrderScreen &screen = f->openOrder(
            {.mesapvn = "M3", .user = OrderScreenFixture::waiter(), .isMesaAbierta = true});
        QVERIFY(screen.canAddUnits());
        f->dialogs.answerNext<QuantityRequest>(2);
        // Index 1 is the plain pizzas, so the two units must go to that line and not to the line
        // with the note that shares article A1.
        run(OrderScreenProbe::addUnits(screen, 1));

        const QuantityRequest asked = f->dialogs.shown<QuantityRequest>();
        QCOMPARE(asked.title, QStringLiteral("Añadir a \"Pizza\""));
        QCOMPARE(asked.label, QStringLiteral("¿Qué cantidad deseas sumar?"));
        // The quantity field starts empty, with no default.
        QCOMPARE(asked.initial, QString());
        QCOMPARE(asked.confirmText, QStringLiteral("Añadir"));
        // In the database the plain line grows from 3 to 3 + 2 = 5, and the noted line stays at 2.
        QCOMPARE(f->linesOf(QStringLiteral("M3")),
                 (QStringList{"A1×2 Sin cebolla", "A1×5", "A2×2"}));
        QCOMPARE(f->takeNotices(), QStringList{"¡Cantidad actualizada!"});
        QCOMPARE(headings(screen), (QStringList{"2x Pizza", "5x Pizza", "2x Refresco"}));
        // 7 pizzas × 11,60 + 2 drinks × 2,90 = 81,20 + 5,80 = 87,00.
        QCOMPARE(screen.totalText(), formatBs(11.6 * 7 + 2.9 * 2));
    }

    // The default options open M3 as a closed table. Calling addUnits directly still shows no
    // dialog, so the check is inside the screen and not only in the view.
    void unitsAreAddedOnlyOnOpenTables() {
        sendM3();
        OrderScreen &screen = f->openOrder(QStringLiteral("M3"));
        QVERIFY(!screen.canAddUnits());
        screen.addUnits(0);
        QVERIFY(f->dialogs.components.isEmpty());
    }

    // problemWith is checked on the request the screen built. The empty text, 0 and the 11-digit
    // text all get the same message, and 3 gets none.
    void theQuantityToAddIsChecked_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("problem");
        QTest::newRow("empty") << ""
                               << "Debe ser un número mayor a 0";
        QTest::newRow("zero") << "0"
                              << "Debe ser un número mayor a 0";
        QTest::newRow("too large to read") << "99999999999"
                                           << "Debe ser un número mayor a 0";
        QTest::newRow("three") << "3"
                               << "";
    }

    void theQuantityToAddIsChecked() {
        QFETCH(QString, typed);
        QFETCH(QString, problem);
        f->exec(QStringLiteral("UPDATE mesaspv SET tipomesa = 3 WHERE mesapvn = 'M3'"));
        sendM3();
        OrderScreen &screen = f->openOrder(
            {.mesapvn = "M3", .user = OrderScreenFixture::waiter(), .isMesaAbierta = true});
        // Dismissing the dialog lets the flow end, so the validator can be tested apart from any
        // write.
        f->dialogs.dismissNext<QuantityRequest>();
        run(OrderScreenProbe::addUnits(screen, 0));
        QCOMPARE(f->dialogs.shown<QuantityRequest>().problemWith(typed), problem);
        // Dismissed: nothing written.
        QCOMPARE(f->linesOf(QStringLiteral("M3")),
                 (QStringList{"A1×2 Sin cebolla", "A1×3", "A2×2"}));
    }

    // Saving the observation is tried twice: first while a trigger rejects every update of
    // maesfavea, then after the trigger is dropped.
    void editingTheObservation() {
        sendM3();
        f->exec(QStringLiteral("UPDATE maesfavea SET OBSVEN = 'Cumpleaños' WHERE NROFAVE = "
                               "'FACTESPERA'"));
        OrderScreen &screen = f->openOrder(QStringLiteral("M3"));
        // Saving fails first: the dialog stays with what was typed.
        f->exec(QStringLiteral("CREATE TRIGGER bloqueo BEFORE UPDATE ON maesfavea FOR EACH ROW "
                               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'orden bloqueada'"));
        f->dialogs.answerNext<ObservationRequest>(QStringLiteral("Sin prisa"));
        // The flow is kept but not awaited, so it stays suspended on the open dialog while the
        // test changes the database.
        auto flow = OrderScreenProbe::editObservation(screen);
        // The dialog opens prefilled with the stored observation.
        QCOMPARE(f->dialogs.shown<ObservationRequest>().observation, QStringLiteral("Cumpleaños"));
        // The save runs asynchronously, so the test waits until the failure notice is showing.
        QTRY_VERIFY(f->shell.notices()->showing());
        QVERIFY2(f->takeNotices().first().startsWith(QStringLiteral("Error al guardar: ")), "");
        // After the failed save, exactly one dialog is still open.
        QCOMPARE(f->shell.dialogs()->openDialogs().size(), 1);

        f->exec(QStringLiteral("DROP TRIGGER bloqueo"));
        // Answering the same dialog again retries the save, and the trigger is gone by now.
        f->dialogs.last->answer(QStringLiteral("Sin prisa"));
        QTRY_VERIFY(flow.isReady());
        QVERIFY(f->shell.dialogs()->openDialogs().isEmpty());
        QCOMPARE(f->scalar(QStringLiteral("SELECT OBSVEN FROM maesfavea WHERE NROFAVE = "
                                          "'FACTESPERA'")),
                 QStringLiteral("Sin prisa"));
        // The screen picks up the new observation asynchronously after the write, hence QTRY.
        QTRY_COMPARE(screen.observation(), QStringLiteral("Sin prisa"));
        QCOMPARE(f->takeNotices(), QStringList{"¡Observación guardada!"});
    }

    // M3 has no observation stored in this test. editObservation then opens no dialog, and only
    // the test name says why.
    void anEmptyObservationIsNotEdited() {
        sendM3();
        OrderScreen &screen = f->openOrder(QStringLiteral("M3"));
        screen.editObservation();
        QVERIFY(f->dialogs.components.isEmpty());
    }

    // Generating the pre-bill sets STATUSIC of the order header to "0".
    void preBill() {
        sendM3();
        OrderScreen &screen = f->openOrder(QStringLiteral("M3"));
        f->dialogs.answerNext<ConfirmRequest>(true);
        run(OrderScreenProbe::requestPreBill(screen));
        const ConfirmRequest asked = f->dialogs.shown<ConfirmRequest>();
        QCOMPARE(asked.title, QStringLiteral("Generar Pre-cuenta Total"));
        QCOMPARE(asked.confirmText, QStringLiteral("Generar"));
        QCOMPARE(f->scalar(QStringLiteral("SELECT STATUSIC FROM maesfavea WHERE NROFAVE = "
                                          "'FACTESPERA'")),
                 QStringLiteral("0"));
        QCOMPARE(f->takeNotices(), QStringList{"Pre-cuenta generada con éxito"});

        // A second pre-bill on the same order fails because no order is left to update. The notice
        // nests the service's two exception texts.
        f->dialogs.answerNext<ConfirmRequest>(true);
        run(OrderScreenProbe::requestPreBill(screen));
        QCOMPARE(f->takeNotices(),
                 QStringList{"Error al generar la pre-cuenta: Exception: Error al actualizar "
                             "estado: Exception: No se encontró una orden para actualizar"});
    }

    // With a waiter, administrator() is false. Both calls return without a dialog or a push, and
    // the stack stays at the placeholder plus the order screen.
    void preBillAndSplitAreForAdministrators() {
        sendM3();
        OrderScreen &screen = f->openOrder(QStringLiteral("M3"), OrderScreenFixture::waiter());
        QVERIFY(!screen.administrator());
        screen.requestPreBill();
        screen.splitBill();
        QVERIFY(f->dialogs.components.isEmpty());
        QCOMPARE(navigator().depth(), 2);
    }

    // The split bill opens with the order as it is now, and whatever way it closes, the order
    // screen shows what the accounts hold.
    void theSplitBillReloadsTheOrderWhenItCloses() {
        sendM3();
        OrderScreen &screen = f->openOrder(QStringLiteral("M3"));
        // The capture starts after the order has loaded, so only lines written by the split flow
        // are checked.
        DiagnosticsCapture console;
        auto flow = OrderScreenProbe::openSplit(screen);
        // The split screen is pushed above the order screen.
        QTRY_COMPARE(navigator().depth(), 3);
        QCOMPARE(navigator().top()->title(), QStringLiteral("Dividir Orden - Mesa M3"));
        QVERIFY(console.lines().contains(QStringLiteral("--- 1. ANTES DE NAVEGAR ---")));
        QVERIFY(console.lines().contains(QStringLiteral("El valor de order.mesapvn es: \"M3\"")));

        // Meanwhile the plain pizzas go to a separate account.
        const QString ghost = await(f->service().createNewSplitAccount(
            QStringLiteral("Ana"), QStringLiteral("001"), QStringLiteral("M3")));
        // While the split screen is open, the three plain pizzas move to the new account. The
        // order screen has not loaded since, so only its reload can show the change.
        await(f->service().moveItemsToSplitAccount(
            QStringLiteral("001"), ghost,
            {{f->lineOf(QStringLiteral("M3"), QStringLiteral("A1")), QStringLiteral("A1"), 3}},
            QStringLiteral("M3")));
        // The split screen closes through its own back. The flow then resumes and reloads the
        // order.
        navigator().top()->back();
        QTRY_VERIFY(flow.isReady());
        // The plain pizzas are gone from M3's account, and the noted pizzas and the drinks remain.
        QTRY_COMPARE(headings(screen), (QStringList{"2x Pizza", "2x Refresco"}));
    }

    // A header without lines gives a notice, and the split screen is never pushed.
    void nothingToSplit() {
        f->exec(QStringLiteral("INSERT INTO maesfavea (CODCLI, NROFAVE, TIPFAVE) VALUES ('M1', "
                               "'FACTESPERA', 99)"));
        OrderScreen &screen = f->openOrder(QStringLiteral("M1"));
        run(OrderScreenProbe::openSplit(screen));
        QCOMPARE(f->takeNotices(), QStringList{"No hay ítems en la orden para poder dividir."});
        QCOMPARE(navigator().depth(), 2);
    }

    void theCatalogueAddsToTheOrder() {
        sendM3();
        OrderScreen &screen = f->openOrder(QStringLiteral("M3"));
        auto flow = OrderScreenProbe::openCatalogue(screen);
        QTRY_COMPARE(navigator().depth(), 3);
        // The pushed screen must be the catalogue itself, titled with the table.
        auto *catalogue = qobject_cast<ProductsScreen *>(navigator().top());
        QVERIFY(catalogue);
        QCOMPARE(catalogue->title(), QStringLiteral("Mesa M3"));
        // What the catalogue sends meanwhile shows when it closes.
        await(f->service().addItemsToExistingOrder(QStringLiteral("001"), QStringLiteral("M3"),
                                                   {item(QStringLiteral("A4"), 1)}, QString()));
        // This time the top screen is popped through the navigator, not through its own back, and
        // the order is still reloaded.
        navigator().pop();
        QTRY_VERIFY(flow.isReady());
        // The line sent meanwhile appears as a fourth line, and it comes last.
        QTRY_COMPARE(headings(screen).size(), 4);
        QCOMPARE(headings(screen).last(), QStringLiteral("1x Postre"));
    }

    // Only visible, ordinary, free tables are offered; the order moves and the screen closes.
    void movingTheOrder() {
        // Each statement takes a different table out of the choice. M1 also gets an order below
        // and M3 is the source, which leaves M2 and M4.
        sendM3();
        f->exec(QStringLiteral(
            "UPDATE mesaspv SET tipomesa = 8 WHERE mesapvn = 'M5';"
            "UPDATE mesaspv SET alerta = 2 WHERE mesapvn = 'M6';"
            "UPDATE mesaspv SET tipomesa = 3 WHERE mesapvn = 'M7';"
            "INSERT INTO reserva (mesapvn_fk, nombre_cliente, estado) VALUES ('M8', 'Luisa', "
            "'activa');"
            "INSERT INTO mesaspv (mesapv, mesapvn, tipomesa, origen_mesapvn) VALUES ('10', "
            "'M1-1', 5, 'M1')"));
        f->sendOrder(QStringLiteral("M1"), {item(QStringLiteral("A1"), 1)});
        OrderScreen &screen = f->openOrder(QStringLiteral("M3"));
        QVERIFY(screen.canMove());
        f->dialogs.answerNext<ChoiceRequest>(QStringLiteral("M4"));
        f->dialogs.answerNext<ConfirmRequest>(true);
        run(OrderScreenProbe::changeTable(screen));

        QStringList offered;
        for (const ChoiceOption &option : f->dialogs.shown<ChoiceRequest>(0).options)
            offered << option.text;
        // The options end with "Cancelar" after the free tables.
        QCOMPARE(offered, (QStringList{"M2", "M4", "Cancelar"}));
        QCOMPARE(f->dialogs.shown<ConfirmRequest>(1).message,
                 QStringLiteral("¿Estás seguro de que quieres mover la orden de la mesa M3 a la "
                                "mesa M4?"));
        // After the move the open headers belong to M1 and M4, and M3 has none.
        QCOMPARE(f->scalar(QStringLiteral("SELECT GROUP_CONCAT(CODCLI ORDER BY CODCLI) FROM "
                                          "maesfavea WHERE NROFAVE = 'FACTESPERA'")),
                 QStringLiteral("M1,M4"));
        QCOMPARE(f->takeNotices(), QStringList{"¡Orden movida a la mesa M4 con éxito!"});
        // After a move the order screen closes and only the placeholder remains.
        QTRY_COMPARE(navigator().depth(), 1);
    }

    // Every table from M1 to M8 gets an order, so the notice comes before any choice dialog.
    void movingWithEveryTableOccupied() {
        for (const QString &code : {"M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8"})
            f->sendOrder(code, {item(QStringLiteral("A1"), 1)});
        OrderScreen &screen = f->openOrder(QStringLiteral("M3"));
        run(OrderScreenProbe::changeTable(screen));
        QVERIFY(f->dialogs.components.isEmpty());
        QCOMPARE(f->takeNotices(), QStringList{"No hay mesas libres para el cambio."});
        QCOMPARE(navigator().depth(), 2);
    }

    // A table with separate accounts keeps its order, and the screen says why.
    void movingATableWithSeparateAccountsIsRefused() {
        // Creating a separate account without moving any item into it is already enough for the
        // move to be refused.
        sendM3();
        await(f->service().createNewSplitAccount(QStringLiteral("Ana"), QStringLiteral("001"),
                                                 QStringLiteral("M3")));
        OrderScreen &screen = f->openOrder(QStringLiteral("M3"));
        f->dialogs.answerNext<ChoiceRequest>(QStringLiteral("M4"));
        f->dialogs.answerNext<ConfirmRequest>(true);
        run(OrderScreenProbe::changeTable(screen));
        QCOMPARE(f->takeNotices(),
                 QStringList{"Error al cambiar de mesa: Exception: La mesa M3 tiene cuentas "
                             "separadas: devuelve sus ítems a la cuenta principal y elimínalas "
                             "antes de cambiar de mesa."});
        QCOMPARE(navigator().depth(), 2);
        // The refused move leaves all three lines on M3.
        QCOMPARE(f->linesOf(QStringLiteral("M3")).size(), 3);
    }

    // Each row sets only one of the two flags, and either one alone blocks the move, even for an
    // administrator.
    void openAndGhostTablesDoNotMove_data() {
        QTest::addColumn<bool>("abierta");
        QTest::addColumn<bool>("fantasma");
        QTest::newRow("open table") << true << false;
        QTest::newRow("separate account") << false << true;
    }

    void openAndGhostTablesDoNotMove() {
        QFETCH(bool, abierta);
        QFETCH(bool, fantasma);
        sendM3();
        OrderScreen &screen = f->openOrder({.mesapvn = "M3",
                                            .user = OrderScreenFixture::administrator(),
                                            .isMesaAbierta = abierta,
                                            .isFantasma = fantasma});
        QVERIFY(!screen.canMove());
        QCOMPARE(screen.moveTooltip(),
                 QStringLiteral("No se puede mover una mesa abierta o fantasma"));
        // Calling moveOrder directly does nothing at all: no notice and no dialog.
        screen.moveOrder();
        QVERIFY(f->takeNotices().isEmpty());
        QVERIFY(f->dialogs.components.isEmpty());
    }
};

// QTEST_MAIN runs each private slot in turn, with init before it and cleanup after it.
QTEST_MAIN(TestOrderFlows)
#include "tst_order_flows.moc"
