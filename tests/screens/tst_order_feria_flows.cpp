// The pick-up counter of a fair table against the real database and a local notification relay:
// the order as loaded, the message to the customer and the delivery that frees the table, opened
// from the real floor.

#include "app/theme.h"
#include "screens/feria_fixture.h"
#include "screens/mesas_screen/mesas_screen.h"
#include "screens/mesas_screen_probe.h"
#include "screens/order_feria_screen/order_feria_screen.h"
#include "screens/order_screen/order_lines.h"
#include "support/order_fixture.h"
#include "support/relay_server.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
// The user the real floor is built with in openFromFloor; this file only passes it to
// MesasScreen's constructor.
const User administrator{"001", "Ana", "V1", "1", "Salón", "0414"};

// Flattens each shown line into "heading|note|amount" so a whole card compares as one string; a
// line without a note leaves two bars together, as in "1x Café||Bs 20,00".
QStringList headings(const OrderFeriaScreen &screen) {
    QStringList texts;
    for (const QVariant &line : screen.linesForView()) {
        const auto shown = line.value<OrderLine>();
        texts << shown.heading + u'|' + shown.note + u'|' + shown.amount;
    }
    return texts;
}
} // namespace

// The relay lives for the whole run, while the fixture is rebuilt around each test; floor is a
// QPointer, so it reads as null once the navigator deletes the floor screen.
class TestOrderFeriaFlows : public QObject {
    Q_OBJECT

    RelayServer relay;
    // Optional so that init can emplace a fresh fixture and cleanup can destroy it before the next
    // test begins.
    std::optional<FeriaFixture> f;
    QPointer<MesasScreen> floor;

    // Two waters with a note, a coffee and a cake whose article has lost its name, for F1.
    void sendOrder() {
        // The pre-order goes in through the service first; only then is the P02 article's
        // description blanked, so the loaded cake line must fall back to "Sin descripción".
        // Afterwards openLines is "3" and openOrders is "1".
        await(f->base.service->createPreOrder(
            orderfixture::header(QStringLiteral("F1")),
            {orderfixture::item(QStringLiteral("B01"), 2, QStringLiteral("Sin hielo")),
             orderfixture::item(QStringLiteral("B02"), 1),
             orderfixture::item(QStringLiteral("P02"), 1)}));
        f->exec(QStringLiteral("UPDATE articulos SET desart = '' WHERE codart = 'P02'"));
    }
    void setCustomer(const QString &nombre, const QString &telefono) {
        // The two values are spliced straight into the SQL with arg; an empty argument leaves the
        // column empty, which the "no customer" and "no phone" rows of notify rely on.
        f->exec(QStringLiteral("UPDATE mesaspv SET NOMBRER = '%1', TELEFONOR = '%2' WHERE "
                               "mesapvn = 'F1'")
                    .arg(nombre, telefono));
    }
    // Counts the open order's detail rows for F1; FACTESPERA is the order number both counters
    // filter on. The result comes back as text, so tests compare it with "3" or "0".
    QString openLines() {
        return f->scalar(QStringLiteral("SELECT COUNT(*) FROM detafavea WHERE CODCLI = 'F1' AND "
                                        "NROFAVE = 'FACTESPERA'"));
    }
    // Counts the order's header row rather than its lines: "1" while the order is open, "0" once a
    // delivery has deleted it.
    QString openOrders() {
        return f->scalar(QStringLiteral("SELECT COUNT(*) FROM maesfavea WHERE CODCLI = 'F1' AND "
                                        "NROFAVE = 'FACTESPERA'"));
    }

    // The screen of `mesapvn` over a stand-in floor, once its first load is done.
    OrderFeriaScreen &open(const QString &mesapvn = QStringLiteral("F1")) {
        // The order screen is pushed over a PlaceholderScreen, so it sits at depth 2 and back() in
        // notifyAnswerAfterLeaving has a screen to return to.
        f->shell.navigator()->replaceAll(new PlaceholderScreen(f->shell, QStringLiteral("Mesas")));
        auto *screen = new OrderFeriaScreen(f->shell, mesapvn);
        f->shell.navigator()->push(screen);
        // Waits until the first load has settled and no refresh is running, so the tests read a
        // finished state; qWaitFor gives up after its default five seconds.
        if (!QTest::qWaitFor([screen] {
                return screen->loadState() != LoadState::Loading && !screen->refreshing();
            }))
            QTest::qFail("The order did not load", __FILE__, __LINE__);
        return *screen;
    }
    // The screen F1 opens on the real floor, once its order is in.
    OrderFeriaScreen *openFromFloor() {
        // Polling is stopped before the floor goes up, so its tables change only when it reloads
        // on its own; deliver depends on this to show that the delivery itself triggers the
        // reload.
        floor = new MesasScreen(f->shell, administrator);
        MesasScreenProbe::stopPolling(*floor);
        f->shell.navigator()->replaceAll(floor);
        // A floor that never finishes loading yields nullptr, which QVERIFY(screen) in deliver
        // turns into a failure.
        if (!QTest::qWaitFor([this] { return !MesasScreenProbe::state(*floor).isLoading; }))
            return nullptr;
        // Opens F1 the way a tap on its card would; when F1 is not in the list nothing is pushed
        // and the wait below runs out.
        for (const MesaPv &mesa : MesasScreenProbe::state(*floor).allMesas)
            if (mesa.mesapvn == QStringLiteral("F1"))
                MesasScreenProbe::navigateToMesa(*floor, mesa);
        // Counts the order screen as there only once it is Ready, so a pushed screen that is still
        // loading keeps the wait going.
        const auto top = [this] {
            auto *screen = qobject_cast<OrderFeriaScreen *>(f->shell.navigator()->top());
            return screen && screen->loadState() == LoadState::Ready ? screen : nullptr;
        };
        // top is called once more after the wait succeeds, so the pointer returned is the Ready
        // screen the wait saw.
        return QTest::qWaitFor(top) ? top() : nullptr;
    }
    // Reads the floor's last loaded state without reloading it; a missing F1 counts as not
    // occupied.
    bool floorShowsF1Occupied() const {
        for (const MesaPv &mesa : MesasScreenProbe::state(*floor).allMesas)
            if (mesa.mesapvn == QStringLiteral("F1"))
                return mesa.isOcupada;
        return false;
    }

private slots:
    // One relay serves every test, listening as the installation's relay from the first test to
    // the last.
    void initTestCase() { relay.listenAsInstallationRelay(); }
    void cleanupTestCase() { relay.stop(); }

    void init() {
        f.emplace();
        // Each test starts with the relay answering 200 with "OK"; notify replaces that answer row
        // by row.
        relay.answerWith({200, {}, "OK"});
    }
    void cleanup() { f.reset(); }

    // Without a table code nothing is read and nothing can be sent or deleted.
    void withoutTable() {
        // A customer with a phone is set, so any refusal below can only come from the missing
        // table code.
        setCustomer(QStringLiteral("Ana"), QStringLiteral("04141234567"));
        OrderFeriaScreen &screen = open(QString());
        QCOMPARE(screen.title(), QStringLiteral("Error"));
        QCOMPARE(screen.loadState(), LoadState::Empty);
        QVERIFY(!screen.hasTable());
        // Both actions return at once: no sending flag, no confirm dialog and no request to the
        // relay.
        screen.sendWhatsAppNotification();
        screen.entregarPedido();
        QVERIFY(!screen.sending());
        QVERIFY(f->dialogs.components.isEmpty());
        QVERIFY(relay.requests().isEmpty());
    }

    void loadsTheOrder() {
        sendOrder();
        OrderFeriaScreen &screen = open();
        QCOMPARE(screen.title(), QStringLiteral("Pedido - Mesa Feria F1"));
        QCOMPARE(screen.loadState(), LoadState::Ready);
        // Each water costs 11,60, so two come to 23,20; the total is 23,20 + 20,00 + 50,00 =
        // 93,20.
        QCOMPARE(headings(screen),
                 (QStringList{"2x Agua|Nota: Sin hielo|Bs 23,20", "1x Café||Bs 20,00",
                              "1x Sin descripción||Bs 50,00"}));
        QCOMPARE(screen.totalText(), QStringLiteral("Bs 93,20"));

        // A pull to refresh reads the order again.
        f->exec(QStringLiteral("UPDATE detafavea SET CANVEN = 3 WHERE CODART = 'B02'"));
        // With the coffee now at 3, its line reads 3 × 20,00 = 60,00 and the total rises by 40,00
        // to 133,20.
        screen.refreshOrder();
        QTRY_COMPARE(headings(screen).value(1), QStringLiteral("3x Café||Bs 60,00"));
        QTRY_VERIFY(!screen.refreshing());
        QCOMPARE(screen.totalText(), QStringLiteral("Bs 133,20"));

        // A refresh that fails keeps the order read last.
        f->exec(QStringLiteral("RENAME TABLE detafavea TO detafavea_fuera"));
        screen.refreshOrder();
        // The failure comes out as exactly one notice; the state stays Ready and the three lines
        // already on screen stay.
        const QStringList notices = f->awaitNotices();
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices.first().startsWith(QStringLiteral("Error al cargar la orden: ")),
                 qPrintable(notices.first()));
        QCOMPARE(screen.loadState(), LoadState::Ready);
        QCOMPARE(headings(screen).size(), 3);
    }

    // The state column holds an int because LoadState is passed through the data table as a
    // number. A header with no lines counts as Empty just like no order, while a missing header
    // table makes the read fail.
    void emptyOrFailed_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("state");
        QTest::newRow("no order") << QString() << int(LoadState::Empty);
        QTest::newRow("order without lines")
            << QStringLiteral("INSERT INTO maesfavea (CODCLI, NROFAVE, TIPFAVE) VALUES ('F1', "
                              "'FACTESPERA', 99)")
            << int(LoadState::Empty);
        QTest::newRow("read fails") << QStringLiteral("RENAME TABLE maesfavea TO maesfavea_fuera")
                                    << int(LoadState::Failed);
    }

    void emptyOrFailed() {
        QFETCH(QString, setup);
        QFETCH(int, state);
        if (!setup.isEmpty())
            f->exec(setup);
        OrderFeriaScreen &screen = open();
        QCOMPARE(int(screen.loadState()), state);
        QVERIFY(screen.linesForView().isEmpty());
        // Only a failed read fills failureText; both empty cases leave it as a null QString.
        if (state == LoadState::Failed)
            QVERIFY2(screen.failureText().startsWith(
                         QStringLiteral("Error al cargar la orden: Exception: ")),
                     qPrintable(screen.failureText()));
        else
            QCOMPARE(screen.failureText(), QString());
    }

    // The phone is normalised before it is sent. A leading trunk 0 becomes 58 ("04141234567" →
    // "584141234567"), a number that already starts with 58 is kept, and spaces, dashes and dots
    // are dropped first. A missing name or phone is refused before the relay is called, and a
    // relay answer other than "OK" is quoted after "Error en el script PHP: ".
    void notify_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("telefono");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("sentTo"); // empty: nothing reaches the relay
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QColor>("colour");

        const QString sent = QStringLiteral("Notificación enviada a Ana.");
        QTest::newRow("trunk prefix becomes 58")
            << "Ana"
            << "04141234567" << QByteArray("OK") << "584141234567" << sent << palette::information;
        QTest::newRow("stored form")
            << "Ana"
            << "584241112233" << QByteArray("OK") << "584241112233" << sent << palette::information;
        QTest::newRow("typed with separators") << "Ana"
                                               << " 0414-123.45.67 " << QByteArray("OK")
                                               << "584141234567" << sent << palette::information;
        QTest::newRow("no customer")
            << ""
            << "04141234567" << QByteArray("OK") << QString()
            << "Error al notificar: Cliente no encontrado para esta mesa." << palette::failure;
        QTest::newRow("no phone")
            << "Ana"
            << "" << QByteArray("OK") << QString()
            << "Error al notificar: Esta mesa no tiene un número de cliente asignado."
            << palette::failure;
        QTest::newRow("relay refuses")
            << "Ana"
            << "04141234567" << QByteArray("ERROR") << "584141234567"
            << "Error al notificar: Error al enviar WhatsApp: Error en el script PHP: ERROR"
            << palette::failure;
    }

    void notify() {
        QFETCH(QString, nombre);
        QFETCH(QString, telefono);
        QFETCH(QByteArray, answer);
        QFETCH(QString, sentTo);
        QFETCH(QString, notice);
        QFETCH(QColor, colour);
        sendOrder();
        setCustomer(nombre, telefono);
        // Overrides the default "OK" with this row's answer before the screen opens.
        relay.answerWith({200, {}, answer});
        OrderFeriaScreen &screen = open();
        // The send runs asynchronously: sending is already true on return and clears once the
        // outcome is known.
        screen.sendWhatsAppNotification();
        QVERIFY(screen.sending());
        QTRY_VERIFY(!screen.sending());
        // Successes are shown in the information colour and refusals or relay errors in the
        // failure colour; takeNotices must hold exactly this row's text.
        QVERIFY(f->shell.notices()->showing());
        QCOMPARE(f->shell.notices()->color(), colour);
        QCOMPARE(f->takeNotices(), QStringList{notice});
        const QList<RelayServer::Request> requests = relay.requests();
        if (sentTo.isEmpty()) {
            QVERIFY(requests.isEmpty());
            return;
        }
        QCOMPARE(requests.size(), 1);
        // The relay receives a JSON body; its phone field carries the normalised number, and its
        // message names the customer and the table.
        const QJsonObject body = QJsonDocument::fromJson(requests.first().body).object();
        QCOMPARE(body[u"phone"].toString(), sentTo);
        QCOMPARE(body[u"message"].toString(),
                 QStringLiteral("¡Hola Ana! Tu pedido de la mesa F1 está listo para retirar."));
        // The order is still there: only the delivery frees the table.
        QCOMPARE(openOrders(), QStringLiteral("1"));
    }

    // While a message is on its way, a second tap sends nothing more; the delivery can be asked.
    void notifyOnceWhileSending() {
        // Another connection's write lock on mesaspv stalls the screen's read of the customer,
        // which keeps sending true for as long as the lock is held.
        sendOrder();
        setCustomer(QStringLiteral("Ana"), QStringLiteral("04141234567"));
        OrderFeriaScreen &screen = open();
        // The customer's table cannot be read until the lock goes.
        AdminConnection other(f->base.db.name());
        other.exec(QStringLiteral("LOCK TABLES mesaspv WRITE"));
        screen.sendWhatsAppNotification();
        QVERIFY(screen.sending());
        // A second tap while the first send is running adds nothing: the relay still gets a single
        // request in the end.
        screen.sendWhatsAppNotification();
        // The delivery still shows its confirm while the send waits; dismissing it ends
        // delivering, while sending stays true until the lock is released.
        f->dialogs.dismissNext<ConfirmRequest>();
        screen.entregarPedido();
        QTRY_VERIFY(f->dialogs.scriptDone());
        QTRY_VERIFY(!screen.delivering());
        QVERIFY(screen.sending());
        other.exec(QStringLiteral("UNLOCK TABLES"));
        QTRY_VERIFY(!screen.sending());
        QCOMPARE(f->takeNotices(), QStringList{QStringLiteral("Notificación enviada a Ana.")});
        QCOMPARE(relay.requests().size(), 1);
    }

    // The answer to a message sent from a screen that has gone is shown nowhere.
    void notifyAnswerAfterLeaving() {
        sendOrder();
        setCustomer(QStringLiteral("Ana"), QStringLiteral("04141234567"));
        // A QPointer to the screen turns null once back() has made the navigator delete it.
        QPointer screen = &open();
        AdminConnection other(f->base.db.name());
        other.exec(QStringLiteral("LOCK TABLES mesaspv WRITE"));
        screen->sendWhatsAppNotification();
        screen->back();
        QTRY_VERIFY(!screen);
        // After the lock is released, the send started on the closed screen still reaches the
        // relay, but no notice is shown for it.
        other.exec(QStringLiteral("UNLOCK TABLES"));
        QTRY_COMPARE(relay.requests().size(), 1);
        // The next table's message is the only one said.
        setCustomer(QStringLiteral("Luis"), QStringLiteral("04141234567"));
        // Ana's answer shows nowhere, so awaitNotices returns only Luis's notice.
        open().sendWhatsAppNotification();
        QTRY_COMPARE(relay.requests().size(), 2);
        QCOMPARE(f->awaitNotices(), QStringList{QStringLiteral("Notificación enviada a Luis.")});
    }

    // Confirmed on the floor's own screen of F1: order and customer gone, the notice, the screen
    // closed and the floor reloaded. Dismissed or cancelled: nothing changes.
    void deliver_data() {
        // Rows: 1 confirms, 0 cancels and -1 closes the dialog without a choice; the answer is
        // scripted before the taps so that it meets the first ConfirmRequest.
        QTest::addColumn<int>("answer"); // -1: the dialog left without a choice
        QTest::newRow("confirmed") << 1;
        QTest::newRow("cancelled") << 0;
        QTest::newRow("dismissed") << -1;
    }

    void deliver() {
        QFETCH(int, answer);
        sendOrder();
        setCustomer(QStringLiteral("Ana"), QStringLiteral("04141234567"));
        OrderFeriaScreen *screen = openFromFloor();
        QVERIFY(screen);
        QVERIFY(floorShowsF1Occupied());
        // Depth 2 is the floor with the order screen on top; a confirmed delivery must bring it
        // back to 1.
        QCOMPARE(f->shell.navigator()->depth(), 2);
        if (answer >= 0)
            f->dialogs.answerNext<ConfirmRequest>(answer == 1);
        else
            f->dialogs.dismissNext<ConfirmRequest>();
        // A double tap asks once and deletes once.
        screen->entregarPedido();
        screen->entregarPedido();
        QTRY_VERIFY(f->dialogs.scriptDone());
        // Two taps produced a single ConfirmDialog, so the second tap asked nothing.
        QCOMPARE(f->dialogs.components, QStringList{QStringLiteral("ConfirmDialog")});
        const auto question = f->dialogs.shown<ConfirmRequest>();
        QCOMPARE(question.title, QStringLiteral("Confirmar Pedido Entregado"));
        QCOMPARE(question.message, QStringLiteral("¿Estás seguro de que deseas marcar este pedido "
                                                  "como entregado y liberar la mesa?"));
        QCOMPARE(question.cancelText, QStringLiteral("Cancelar"));
        QCOMPARE(question.confirmText, QStringLiteral("Confirmar"));
        QCOMPARE(question.confirmColor, palette::success);

        if (answer == 1) {
            QTRY_COMPARE(f->shell.navigator()->depth(), 1);
            QCOMPARE(openOrders(), QStringLiteral("0"));
            QCOMPARE(openLines(), QStringLiteral("0"));
            // In MySQL, CONCAT gives NULL if any argument is NULL, so "|" shows that both name and
            // phone are now empty strings.
            QCOMPARE(f->scalar(QStringLiteral("SELECT CONCAT(NOMBRER, '|', TELEFONOR) FROM "
                                              "mesaspv WHERE mesapvn = 'F1'")),
                     QStringLiteral("|"));
            QVERIFY(f->shell.notices()->showing());
            QCOMPARE(f->shell.notices()->color(), palette::success);
            QCOMPARE(f->takeNotices(),
                     QStringList{QStringLiteral("Pedido entregado y orden eliminada.")});
            // The floor has read its tables again, without a poll.
            QTRY_VERIFY(!floorShowsF1Occupied());
        } else {
            // When the answer is cancel or dismiss, the screen stays on top with all three lines
            // and the customer, and shows no notice.
            QTRY_VERIFY(!screen->delivering());
            QCOMPARE(f->shell.navigator()->top(), screen);
            QCOMPARE(openLines(), QStringLiteral("3"));
            QCOMPARE(f->scalar(QStringLiteral("SELECT NOMBRER FROM mesaspv WHERE mesapvn = 'F1'")),
                     QStringLiteral("Ana"));
            QVERIFY(!f->shell.notices()->showing());
        }
    }

    // A delete that fails rolls back: the order stays, and so does the screen, ready to try again.
    void deliverFails() {
        sendOrder();
        setCustomer(QStringLiteral("Ana"), QStringLiteral("04141234567"));
        // The trigger makes every update of mesaspv fail with "Mesa bloqueada", so the delivery
        // fails at the step where it clears the table's customer.
        f->exec(QStringLiteral("CREATE TRIGGER bloqueo BEFORE UPDATE ON mesaspv FOR EACH ROW "
                               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Mesa bloqueada'"));
        OrderFeriaScreen &screen = open();
        f->dialogs.answerNext<ConfirmRequest>(true);
        screen.entregarPedido();
        // The database message is carried into the single notice, after the "Error al entregar el
        // pedido: " prefix.
        const QStringList notices = f->awaitNotices();
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices.first().startsWith(QStringLiteral("Error al entregar el pedido: ")) &&
                     notices.first().contains(QStringLiteral("Mesa bloqueada")),
                 qPrintable(notices.first()));
        QTRY_VERIFY(!screen.delivering());
        QVERIFY(screen.canGoBack());
        QCOMPARE(f->shell.navigator()->top(), &screen);
        // The lines and the header are both still there after the failed delivery.
        QCOMPARE(openLines(), QStringLiteral("3"));
        QCOMPARE(openOrders(), QStringLiteral("1"));

        // Mended, the same screen delivers.
        f->exec(QStringLiteral("DROP TRIGGER bloqueo"));
        f->dialogs.answerNext<ConfirmRequest>(true);
        screen.entregarPedido();
        QTRY_COMPARE(f->shell.navigator()->depth(), 1);
        QCOMPARE(openOrders(), QStringLiteral("0"));
    }
};

// QTEST_MAIN builds the application and runs the private slots in order; the moc include is needed
// because Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TestOrderFeriaFlows)
#include "tst_order_feria_flows.moc"
