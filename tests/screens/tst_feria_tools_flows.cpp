// The fair tools against the real database and a relay on this machine, in the kiosk and on
// the table floor: notifying waiting customers, marking orders as picked up (also from a list
// that is out of date), freeing occupied fair tables and releasing a table's QR code.

#include "app/dialog_requests.h"
#include "app/table_choice.h"
#include "screens/feria_fixture.h"
#include "screens/feria_tools/feria_tools_dialogs.h"
#include "screens/mesas_screen_probe.h"
#include "support/admin_connection.h"
#include "support/relay_server.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
// Both customers carry their phone in the stored form, which is exactly what the relay should
// receive; notifyACustomer seats other forms to check how they are rewritten.
const ClienteFeria ana{"F1", "Ana", "584141234567"};
const ClienteFeria beto{"F2", "Beto", "584241112233"};
} // namespace

// Each test gets a fresh FeriaFixture from init and loses it in cleanup, while the relay lives for
// the whole run. `screen` and `list` are QPointers, so they turn null when the navigator deletes
// the screen or the dialog closes; aScreenThatHasGoneSaysNothing and reloadingWaitsForItself rely
// on that.
class TestFeriaToolsFlows : public QObject {
    Q_OBJECT

    RelayServer relay;
    // Held in an optional so init and cleanup can build and destroy the database fixture around
    // each test function and each data row.
    std::optional<FeriaFixture> f;
    QPointer<Screen> screen;
    // The last list dialog found by awaitList; rows(), shownNames() and act() all read or answer
    // it, so a list must be opened first.
    QPointer<DialogRequest> list;

    // The kiosk, or the floor under its fair filter, on the fixture's device.
    void openScreen(bool floor) {
        // The kiosk comes straight from the fixture and needs no waiting here.
        if (!floor) {
            screen = &f->openKiosk();
            return;
        }
        // The floor screen is built by hand with a fixed user, its polling stopped, and made the
        // only screen on the navigator.
        auto *mesas = new MesasScreen(f->shell, {"001", "Ana", "V1", "1", "Feria", "0414"});
        MesasScreenProbe::stopPolling(*mesas);
        f->shell.navigator()->replaceAll(mesas);
        screen = mesas;
        // The fair filter is chosen only after the first load has finished; a load that never ends
        // fails the test at this QVERIFY.
        QVERIFY(QTest::qWaitFor([mesas] { return !MesasScreenProbe::state(*mesas).isLoading; }));
        mesas->selectFilter(int(MesaFilterStatus::feria));
    }
    // qobject_cast yields null when the screen is the other kind, which is how openCenter and
    // startLiberarQr pick between the floor and kiosk paths.
    MesasScreen *floor() { return qobject_cast<MesasScreen *>(screen.data()); }
    // The table as the floor holds it.
    std::optional<MesaPv> floorMesa(const QString &code) {
        // First table whose mesapvn matches, read from the floor's own state rather than the
        // database; callers dereference it, so they expect the table to be held.
        for (const MesaPv &mesa : MesasScreenProbe::state(*floor()).allMesas)
            if (mesa.mesapvn == code)
                return mesa;
        return std::nullopt;
    }
    KioskoFeriaScreen *kiosk() { return qobject_cast<KioskoFeriaScreen *>(screen.data()); }

    // A customer waiting on a fair table with an open account.
    void seat(const ClienteFeria &cliente) {
        // One multi-statement exec names the table's customer and opens a 'FACTESPERA' order of
        // type 99 with one B01 line, CODCLI being the table code; onTable then reads the
        // customer's name and "1".
        f->exec(QStringLiteral("UPDATE mesaspv SET NOMBRER = '%2', TELEFONOR = '%3' WHERE "
                               "mesapvn = '%1';"
                               "INSERT INTO maesfavea (CODCLI, NROFAVE, TIPFAVE) VALUES ('%1', "
                               "'FACTESPERA', 99);"
                               "INSERT INTO detafavea (CODCLI, NROFAVE, CODART, CANVEN) VALUES "
                               "('%1', 'FACTESPERA', 'B01', 1)")
                    .arg(cliente.mesapvn, cliente.nombre, cliente.telefono));
    }
    // The customer and the open lines the table carries.
    QStringList onTable(const QString &mesapvn) {
        // Two values: the table's NOMBRER and the count of its open FACTESPERA lines. A delivered
        // or freed table reads {"", "0"}.
        return {
            f->scalar(
                QStringLiteral("SELECT NOMBRER FROM mesaspv WHERE mesapvn = '%1'").arg(mesapvn)),
            f->scalar(QStringLiteral("SELECT COUNT(*) FROM detafavea WHERE CODCLI = '%1' AND "
                                     "NROFAVE = 'FACTESPERA'")
                          .arg(mesapvn))};
    }
    // A snapshot of every table, one pipe-joined row each with its order count, ordered by
    // mesapvn; comparing snapshots before and after proves that a refused or cancelled action
    // changed nothing anywhere.
    QStringList tablesState() {
        QStringList state;
        for (const QStringList &row : f->base.db.admin().rows(QStringLiteral(
                 "SELECT mesapvn, NOMBRER, TELEFONOR, RESERVA, alerta, (SELECT COUNT(*) FROM "
                 "maesfavea m WHERE m.CODCLI = mesapvn) FROM mesaspv ORDER BY mesapvn")))
            state << row.join(u'|');
        return state;
    }

    // Opens a list dialog through the screen and waits for it.
    bool awaitList(const QUrl &component) {
        // Waits, with qWaitFor's default timeout, until the newest dialog is of `component`.
        // `list` is assigned even on timeout, so callers must check the result.
        const bool shown = QTest::qWaitFor(
            [&] { return f->dialogs.last && f->dialogs.last->component() == component; });
        list = f->dialogs.last;
        // A model tester parented to the model checks its consistency for as long as the dialog
        // lives and reports through QtTest, failing the current test on a broken signal or index.
        if (shown)
            new QAbstractItemModelTester(
                rows(), QAbstractItemModelTester::FailureReportingMode::QtTest, rows());
        return shown;
    }
    bool openCenter() {
        // The floor's button and the kiosk's entry should open the same notification center
        // dialog.
        if (floor())
            floor()->notifyFeriaClients();
        else
            kiosk()->showFeriaNotificationCenter();
        return awaitList(NotificationCenterRequest::component());
    }
    FeriaTableModel *rows() {
        // Anything that is not a notification center is read as the occupied-tables list, the only
        // other list these tests open.
        const QVariant content = list->content();
        return content.canConvert<NotificationCenterRequest>()
                   ? content.value<NotificationCenterRequest>().rows
                   : content.value<OccupiedTablesRequest>().rows;
    }
    // Names in model order as "nombre@mesapvn", e.g. "Ana@F1", so both who is listed and at which
    // table are compared.
    QStringList shownNames() {
        QStringList names;
        for (const ClienteFeria &row : rows()->rows())
            names << row.nombre + QLatin1Char('@') + row.mesapvn;
        return names;
    }
    // Answers the open list as a tap on a row's button would; the list stays open afterwards, so
    // several actions can follow. Recargar needs no customer and uses the empty default.
    void act(FeriaTableModel::Action action, const ClienteFeria &cliente = {}) {
        list->answer(QVariant::fromValue(FeriaTableAction{.action = action,
                                                          .mesapvn = cliente.mesapvn,
                                                          .nombre = cliente.nombre,
                                                          .telefono = cliente.telefono}));
    }
    // The menu entry "Liberar QR de Mesa".
    void startLiberarQr() {
        // On the floor the entry is reached through its main menu, on the kiosk through its own
        // flow.
        if (floor())
            floor()->chooseMenuAction(int(MenuPrincipalAcciones::liberarQr));
        else
            kiosk()->startLiberarQrFlow();
    }
    // The "phone" field of each JSON body the relay received, in the order the requests arrived.
    QStringList relayedPhones() {
        QStringList phones;
        for (const RelayServer::Request &request : relay.requests())
            phones << QJsonDocument::fromJson(request.body).object().value(u"phone").toString();
        return phones;
    }

private slots:
    // One relay for the whole run, registered as the installation's relay so every fixture's
    // messages go to it.
    void initTestCase() { relay.listenAsInstallationRelay(); }
    void cleanupTestCase() { relay.stop(); }
    void init() {
        f.emplace();
        // Reset before each test because notifyACustomer sets the relay's answer per row.
        relay.answerWith({200, {}, "OK"});
    }
    void cleanup() { f.reset(); }

    // The stale list, at the service: only the customer the list showed is delivered.

    void deliverFeriaOrderDecidesOnTheListedCustomer_data() {
        // The service compares the listed name and phone exactly: a different name, the same name
        // in another case, or another phone is each refused.
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("telefono");
        QTest::addColumn<bool>("delivered");
        QTest::newRow("as listed") << "Ana" << ana.telefono << true;
        QTest::newRow("another name") << "Rosa" << ana.telefono << false;
        QTest::newRow("the name in other case") << "ana" << ana.telefono << false;
        QTest::newRow("another phone") << "Ana"
                                       << "584149999999" << false;
    }
    // Calls the service directly, with no screen. Delivered: F1 loses its customer and lines.
    // Refused: the error names the listed customer and the snapshot is unchanged. F2 keeps Beto
    // and his line in both cases.
    void deliverFeriaOrderDecidesOnTheListedCustomer() {
        QFETCH(QString, nombre);
        QFETCH(QString, telefono);
        QFETCH(bool, delivered);
        seat(ana);
        seat(beto);
        const QStringList before = tablesState();
        QFuture<void> delivery = f->base.service->deliverFeriaOrder(
            {.mesapvn = "F1", .nombre = nombre, .telefono = telefono});
        if (delivered) {
            await(delivery);
            QCOMPARE(onTable("F1"), (QStringList{"", "0"}));
        } else {
            QCOMPARE(failureOf(delivery),
                     QStringLiteral("La mesa F1 ya no tiene el pedido de %1: ya fue entregado o la "
                                    "mesa tiene otro cliente. No se cambió nada.")
                         .arg(nombre));
            QCOMPARE(tablesState(), before);
        }
        QCOMPARE(onTable("F2"), (QStringList{"Beto", "1"}));
    }

    // Notifying

    void notifyACustomer_data() {
        // Every case runs on both screens, whose error prefixes differ.
        QTest::addColumn<bool>("floor");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QByteArray>("relayAnswer");
        // An empty value also means relayedPhones must be empty.
        QTest::addColumn<QString>("relayed"); // the phone the relay got; empty: none
        QTest::addColumn<QString>("notice");
        const QString sent = QStringLiteral("Notificación enviada a Ana.");
        const QString refused =
            QStringLiteral("Error al enviar WhatsApp: Error en el script PHP: ERROR");
        for (const bool floor : {false, true}) {
            const char *where = floor ? "floor" : "kiosk";
            QTest::addRow("%s, stored form", where)
                << floor << "584141234567" << QByteArray("OK") << "584141234567" << sent;
            // The trunk prefix never reaches the relay.
            QTest::addRow("%s, as typed", where)
                << floor << "0414-123.45.67" << QByteArray("OK") << "584141234567" << sent;
            // With no digits left the relay is never called, and each screen words the error its
            // own way.
            QTest::addRow("%s, no number in it", where)
                << floor << "+58" << QByteArray("OK") << ""
                << (floor ? QStringLiteral("Error al notificar: Esta mesa no tiene un número de "
                                           "cliente asignado.")
                          : QStringLiteral("Error: Sin número de cliente asignado."));
            // The relay answers 200 with body "ERROR"; the body alone makes it a failure, and its
            // text reaches the notice.
            QTest::addRow("%s, relay refuses", where)
                << floor << "584141234567" << QByteArray("ERROR") << "584141234567"
                << (floor ? QStringLiteral("Error al notificar: ") : QStringLiteral("Error: ")) +
                       refused;
        }
    }
    void notifyACustomer() {
        QFETCH(bool, floor);
        QFETCH(QString, stored);
        QFETCH(QByteArray, relayAnswer);
        QFETCH(QString, relayed);
        QFETCH(QString, notice);
        seat({"F1", "Ana", stored});
        relay.answerWith({200, {}, relayAnswer});
        openScreen(floor);
        QVERIFY(openCenter());
        // While the list loads a progress dialog is shown first.
        QCOMPARE(f->dialogs.components.first(), QStringLiteral("ProgressDialog"));
        QCOMPARE(shownNames(), QStringList{"Ana@F1"});

        // Notifies the one row shown; awaitNotices waits for the single outcome notice.
        act(FeriaTableModel::Notificar, rows()->rows().first());
        QCOMPARE(f->awaitNotices(), QStringList{notice});
        QCOMPARE(relayedPhones(), relayed.isEmpty() ? QStringList() : QStringList{relayed});
        if (!relayed.isEmpty())
            QCOMPARE(QJsonDocument::fromJson(relay.requests().first().body)
                         .object()
                         .value(u"message")
                         .toString(),
                     QStringLiteral("¡Hola Ana! Tu pedido de la mesa F1 está listo para retirar."));
        // After any outcome the row leaves its sending state and the center stays open.
        QVERIFY(!rows()->isSending("F1"));
        QVERIFY(list); // the center stays open
    }

    // Sending is tracked per row: while Ana's message is on its way a second tap on her row sends
    // nothing more, yet Beto's row still sends. Two relay requests in all, one per customer.
    void aRowWaitsForItsMessageWhileTheOthersStayUsable() {
        seat(ana);
        seat(beto);
        openScreen(false);
        QVERIFY(openCenter());
        act(FeriaTableModel::Notificar, ana);
        act(FeriaTableModel::Notificar, ana); // a second tap while it is on its way
        QVERIFY(rows()->isSending("F1"));
        QVERIFY(!rows()->isSending("F2"));
        act(FeriaTableModel::Notificar, beto);
        QVERIFY(rows()->isSending("F2"));
        QTRY_VERIFY(!rows()->isSending("F1") && !rows()->isSending("F2"));
        QCOMPARE(relay.requests().size(), 2);
        // Notices are sorted before comparing because the two answers may come back in either
        // order.
        QStringList notices = f->takeNotices(); // the relay answers in any order
        notices.sort();
        QCOMPARE(notices,
                 (QStringList{"Notificación enviada a Ana.", "Notificación enviada a Beto."}));
    }

    // Marking an order as picked up

    void deliverOneOfTwoCustomers_data() {
        QTest::addColumn<bool>("floor");
        QTest::newRow("kiosk") << false;
        QTest::newRow("floor") << true;
    }
    // Runs on both screens: Ana's pick-up is confirmed through a confirmation dialog, her row
    // leaves the list and her table empties, Beto keeps his table and line and can still be
    // notified.
    void deliverOneOfTwoCustomers() {
        QFETCH(bool, floor);
        seat(ana);
        seat(beto);
        openScreen(floor);
        // The floor must show F1 occupied before the pick-up, so that the later check proves it
        // was refreshed.
        if (floor)
            QVERIFY(floorMesa("F1")->isOcupada);
        QVERIFY(openCenter());
        QCOMPARE(shownNames(), (QStringList{"Ana@F1", "Beto@F2"}));

        // The confirmation is scripted before the tap that raises it; scriptDone then proves it
        // was asked.
        f->dialogs.answerNext<ConfirmRequest>(true);
        act(FeriaTableModel::Entregar, ana);
        QTRY_COMPARE(shownNames(), QStringList{"Beto@F2"});
        QVERIFY(f->dialogs.scriptDone());
        const auto asked = f->dialogs.shown<ConfirmRequest>(2);
        QCOMPARE(asked.title, QStringLiteral("Marcar Entregado"));
        QCOMPARE(asked.message,
                 QStringLiteral("¿Confirmas que el pedido de Ana (F1) ya fue retirado?"));
        QCOMPARE(asked.confirmText, QStringLiteral("Confirmar"));
        QCOMPARE(f->takeNotices(), QStringList{"Pedido de Ana entregado."});
        QCOMPARE(onTable("F1"), (QStringList{"", "0"}));
        QCOMPARE(onTable("F2"), (QStringList{"Beto", "1"}));
        // The floor shows the freed table; the other customer can still be told.
        if (floor)
            QTRY_VERIFY(!floorMesa("F1")->isOcupada);
        act(FeriaTableModel::Notificar, beto);
        QCOMPARE(f->awaitNotices(), QStringList{"Notificación enviada a Beto."});
        QCOMPARE(relayedPhones(), QStringList{beto.telefono});
    }

    // The list still shows Ana when another device delivers her and seats Carla on F1. Delivering
    // Ana from that list is refused because the table's customer no longer matches, so Carla's
    // order survives and the list reloads to show her.
    void aStaleListNeverDeliversTheNextCustomer() {
        seat(ana);
        openScreen(false);
        QVERIFY(openCenter());
        // Meanwhile another device delivers Ana and sells the table to Carla.
        await(f->base.service->deleteOrder("F1"));
        seat({"F1", "Carla", "584167654321"});

        f->dialogs.answerNext<ConfirmRequest>(true);
        act(FeriaTableModel::Entregar, ana);
        QTRY_COMPARE(shownNames(), QStringList{"Carla@F1"}); // the list reloads
        QCOMPARE(onTable("F1"), (QStringList{"Carla", "1"}));
        const QString refusal = QStringLiteral(
            "La mesa F1 ya no tiene el pedido de Ana: ya fue entregado o la mesa tiene otro "
            "cliente. No se cambió nada.");
        QCOMPARE(f->takeNotices(), QStringList{"Error al marcar entregado: Exception: " + refusal});
        QCOMPARE(rows()->problem(), refusal); // the dialog says so too
    }

    // Two taps on the row raise one confirmation, and two answers to it deliver once: exactly one
    // success notice and no delivery error line on the console.
    void aDoubleTapDeliversOnce() {
        seat(ana);
        openScreen(false);
        QVERIFY(openCenter());
        act(FeriaTableModel::Entregar, ana);
        act(FeriaTableModel::Entregar, ana); // the row's button, twice
        QTRY_VERIFY(f->dialogs.last && f->dialogs.last != list);
        QPointer<DialogRequest> question = f->dialogs.last;
        QCOMPARE(f->dialogs.components.count(QStringLiteral("ConfirmDialog")), 1);
        question->answer(true);
        question->answer(true); // "Confirmar", twice
        QTRY_COMPARE(shownNames(), QStringList());
        QTRY_VERIFY(!rows()->isBusy("F1"));
        // A second write would have been refused, and said so.
        QCOMPARE(f->takeNotices(), QStringList{"Pedido de Ana entregado."});
        QVERIFY(f->base.console.lines().filter(u"ERROR al entregar").isEmpty());
    }

    // Another connection locks F1 in an open transaction, so the confirmed pick-up blocks. The
    // kiosk is replaced meanwhile, taking the center with it. After COMMIT the pick-up completes
    // in the database, but its answer must raise no notice on the screen that has gone.
    void aScreenThatHasGoneSaysNothing() {
        seat(ana);
        openScreen(false);
        QVERIFY(openCenter());
        // Another device holds the table: the pick-up waits for it.
        AdminConnection other(f->base.db.name());
        other.exec(QStringLiteral(
            "START TRANSACTION; SELECT * FROM mesaspv WHERE mesapvn = 'F1' FOR UPDATE"));
        f->dialogs.answerNext<ConfirmRequest>(true);
        act(FeriaTableModel::Entregar, ana);
        QTRY_VERIFY(f->dialogs.scriptDone());
        // Replacing every screen deletes the kiosk, which nulls `screen`.
        f->shell.navigator()->replaceAll(new PlaceholderScreen(f->shell, QStringLiteral("Login")));
        QTRY_VERIFY(!screen);
        QTRY_VERIFY(!list); // the center went with the kiosk
        other.exec(QStringLiteral("COMMIT"));
        QTRY_COMPARE(onTable("F1"), (QStringList{"", "0"})); // committed means done
        await(f->base.service->getMesasPv()); // the pick-up's answer has come back meanwhile
        // Delivers any queued reply before checking that none became a notice.
        QCoreApplication::processEvents();
        QCOMPARE(f->takeNotices(), QStringList());
    }

    // A second Recargar during a reload is ignored: the console logs the lookup twice, once for
    // opening and once for the reload, and the reloaded list picks up Beto, seated after it
    // opened.
    void reloadingWaitsForItself() {
        seat(ana);
        openScreen(false);
        QVERIFY(openCenter());
        seat(beto);
        act(FeriaTableModel::Recargar);
        QVERIFY(rows()->reloading());
        act(FeriaTableModel::Recargar); // the button is disabled: nothing more happens
        QTRY_VERIFY(!rows()->reloading());
        QCOMPARE(shownNames(), (QStringList{"Ana@F1", "Beto@F2"}));
        QCOMPARE(f->base.console.lines().filter(u"Buscando clientes de Feria").size(), 2);
        // Dismissing closes the dialog, which nulls `list`.
        list->dismiss(); // "Cerrar"
        QTRY_VERIFY(!list);
    }

    // With mesaspv renamed the customer lookup fails: exactly one notice carries the service's
    // error, and the progress dialog closes, leaving no dialog open.
    void aFailedLoadSaysSo() {
        seat(ana);
        openScreen(false);
        f->exec(QStringLiteral("RENAME TABLE mesaspv TO mesaspv_fuera"));
        kiosk()->showFeriaNotificationCenter();
        QTRY_VERIFY(f->shell.notices()->showing());
        const QStringList notices = f->takeNotices();
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices.first().startsWith("Error al cargar clientes: Exception: Error al obtener "
                                            "la lista de clientes de feria"),
                 qPrintable(notices.first()));
        QTRY_VERIFY(f->shell.dialogs()->openDialogs().isEmpty()); // the progress has gone
    }

    // Occupied fair tables

    void freeAnOccupiedFairTable() {
        // F1 has Ana and an active reservation for Rosa, F2 an unnamed open order, and M1 an open
        // order too. The list shows the reservation's name for F1, "Sin nombre" for F2, and not
        // M1. Freeing F1 empties it and resets its RESERVA and alerta, but leaves the orders of F2
        // and M1.
        seat(ana);
        f->exec(QStringLiteral(
            "INSERT INTO maesfavea (CODCLI, NROFAVE, TIPFAVE) VALUES ('F2', 'FACTESPERA', 99), "
            "('M1', 'FACTESPERA', 99);"
            "INSERT INTO reserva (mesapvn_fk, nombre_cliente, cantidad_personas, fecha_reserva, "
            "hora_reserva, estado) VALUES ('F1', 'Rosa', 2, '2026-12-17', '12:00:00', 'activa');"
            "UPDATE mesaspv SET RESERVA = 5, alerta = 5 WHERE mesapvn = 'F1'"));
        openScreen(false);
        kiosk()->showOccupiedTablesDialog();
        QVERIFY(awaitList(OccupiedTablesRequest::component()));
        // The progress dialog comes first here as well, before the list.
        QCOMPARE(f->dialogs.components.first(), QStringLiteral("ProgressDialog"));
        QCOMPARE(shownNames(), (QStringList{"Rosa@F1", "Sin nombre@F2"}));

        f->dialogs.answerNext<ConfirmRequest>(true);
        act(FeriaTableModel::Liberar, {"F1", "Rosa", ""});
        QTRY_COMPARE(shownNames(), QStringList{"Sin nombre@F2"});
        const auto asked = f->dialogs.shown<ConfirmRequest>(2);
        QCOMPARE(asked.title, QStringLiteral("Liberar Mesa"));
        QCOMPARE(asked.message, QStringLiteral("¿Seguro que quieres liberar la mesa F1? Esto "
                                               "borrará la orden activa."));
        QCOMPARE(asked.confirmText, QStringLiteral("Liberar"));
        QCOMPARE(f->takeNotices(), QStringList{"Mesa F1 liberada."});
        QCOMPARE(onTable("F1"), (QStringList{"", "0"}));
        QCOMPARE(f->scalar("SELECT CONCAT(RESERVA, '/', alerta) FROM mesaspv WHERE mesapvn = 'F1'"),
                 QStringLiteral("9/1"));
        QCOMPARE(f->scalar("SELECT COUNT(*) FROM maesfavea WHERE CODCLI IN ('F2', 'M1')"),
                 QStringLiteral("2"));
    }

    // Releasing a table's QR code

    void releaseATablesQr_data() {
        QTest::addColumn<bool>("floor");
        QTest::newRow("kiosk") << false;
        QTest::newRow("floor") << true;
    }
    // H1 has statusm 0 and is not offered. N1 is inserted after the screen opened: the kiosk
    // offers it, with an empty zone, while the floor offers only the tables it already holds and
    // shows N1 once it reloads after the release. The prompts differ by a colon.
    void releaseATablesQr() {
        QFETCH(bool, floor);
        f->exec(QStringLiteral("INSERT INTO mesaspv (mesapv, mesapvn, statusm, origen_mesapvn) "
                               "VALUES ('H1', 'H1', 0, 'M1');"
                               "UPDATE mesaspv SET RESERVA = 5, alerta = 5 WHERE mesapvn = 'F2'"));
        openScreen(floor);
        // A table the floor does not hold yet shows once the floor reloads.
        f->exec(QStringLiteral("INSERT INTO mesaspv (mesapv, mesapvn) VALUES ('N1', 'N1')"));
        if (!floor)
            f->dialogs.dismissNext<ProgressRequest>(); // it cannot be dismissed
        f->dialogs.answerNext<SelectTableRequest>(QStringLiteral("F2"));
        startLiberarQr();
        QCOMPARE(f->awaitNotices(), QStringList{"QR liberado para la mesa F2."});
        QCOMPARE(f->dialogs.components, floor
                                            ? QStringList{"SelectTableDialog"}
                                            : (QStringList{"ProgressDialog", "SelectTableDialog"}));
        // The selection is the only dialog on the floor and the second on the kiosk, after the
        // progress.
        const auto asked = f->dialogs.shown<SelectTableRequest>(floor ? 0 : 1);
        QCOMPARE(asked.title, QStringLiteral("Liberar QR de Mesa"));
        QCOMPARE(asked.message, floor ? QStringLiteral("Selecciona la mesa")
                                      : QStringLiteral("Selecciona la mesa:"));
        QList<TableOption> offered = {{"F1", "Feria"}, {"F2", "Feria"}, {"M1", "Salón"}};
        if (!floor)
            offered.append(TableOption{"N1", ""});
        QCOMPARE(asked.tables, offered); // visible tables only
        // The released table's RESERVA and alerta are reset.
        QCOMPARE(f->scalar("SELECT CONCAT(RESERVA, '/', alerta) FROM mesaspv WHERE mesapvn = 'F2'"),
                 QStringLiteral("9/1"));
        if (floor)
            QTRY_VERIFY(floorMesa("N1").has_value());
    }

    // Runs on both screens, like releaseATablesQr.
    void qrReleaseWithoutVisibleTablesNeverAsks_data() { releaseATablesQr_data(); }
    void qrReleaseWithoutVisibleTablesNeverAsks() {
        QFETCH(bool, floor);
        // statusm 0 on every table leaves none visible, so the flow stops with a notice before
        // asking.
        f->exec(QStringLiteral("UPDATE mesaspv SET statusm = 0"));
        openScreen(floor);
        startLiberarQr();
        QCOMPARE(f->awaitNotices(), QStringList{"No hay mesas visibles para seleccionar."});
        QVERIFY(!f->dialogs.components.contains(QStringLiteral("SelectTableDialog")));
    }

    // Cancelling

    void cancellingChangesNothing_data() {
        // The occupied-tables tool is opened here only from the kiosk, so it has one row instead
        // of two.
        QTest::addColumn<bool>("floor");
        QTest::addColumn<int>("tool"); // 0 pick-up, 1 occupied table, 2 QR
        for (const bool floor : {false, true}) {
            const char *where = floor ? "floor" : "kiosk";
            QTest::addRow("%s, pick-up", where) << floor << 0;
            QTest::addRow("%s, QR", where) << floor << 2;
        }
        QTest::newRow("kiosk, occupied table") << false << 1;
    }
    // Each tool is cancelled at its question: the pick-up and freeing confirmations, or the table
    // selection. The snapshot and the notices must not change; the lists stay open with F1 idle,
    // and the QR flow leaves no dialog open.
    void cancellingChangesNothing() {
        QFETCH(bool, floor);
        QFETCH(int, tool);
        seat(ana);
        openScreen(floor);
        const QStringList before = tablesState();
        switch (tool) {
        case 0:
            QVERIFY(openCenter());
            f->dialogs.dismissNext<ConfirmRequest>();
            act(FeriaTableModel::Entregar, ana);
            break;
        case 1:
            f->dialogs.dismissNext<ProgressRequest>(); // the progress cannot be dismissed
            kiosk()->showOccupiedTablesDialog();
            QVERIFY(awaitList(OccupiedTablesRequest::component()));
            f->dialogs.dismissNext<ConfirmRequest>();
            act(FeriaTableModel::Liberar, {"F1", "Sin nombre", ""});
            break;
        default:
            if (!floor)
                f->dialogs.dismissNext<ProgressRequest>();
            f->dialogs.dismissNext<SelectTableRequest>();
            startLiberarQr();
        }
        QTRY_VERIFY(f->dialogs.scriptDone());
        // The QR flow has no list behind it, so only its dialogs closing is checked.
        if (tool == 2) {
            QTRY_VERIFY(f->shell.dialogs()->openDialogs().isEmpty());
        } else {
            QTRY_VERIFY(!rows()->isBusy("F1"));
            QVERIFY(list); // the list stays open
        }
        QCOMPARE(tablesState(), before);
        QCOMPARE(f->takeNotices(), QStringList());
    }
};

// Generates main, which creates the application and runs each private slot for every data row.
QTEST_MAIN(TestFeriaToolsFlows)
#include "tst_feria_tools_flows.moc"
