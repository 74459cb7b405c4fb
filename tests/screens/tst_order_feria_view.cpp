// The pick-up counter's real view, rendered offscreen: the order's cards and total, the states
// without lines, the notify button while a message is on its way, and a delivery tapped through
// from the floor's card to the floor again. With RESTAURANTE_SCREENSHOTS naming a folder, the
// screens are saved there too.

#include "screens/feria_fixture.h"
#include "screens/mesas_screen/mesas_screen.h"
#include "screens/mesas_screen_probe.h"
#include "screens/order_feria_screen/order_feria_screen.h"
#include "support/admin_connection.h"
#include "support/order_fixture.h"
#include "support/program_window.h"
#include "support/quick_items.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// ViewDriver supplies the window member and the item, text, shows and click helpers, which find
// view items by object name, here and there limited to a parent item.
class TestOrderFeriaView : public QObject, quickitems::ViewDriver {
    Q_OBJECT

    std::optional<FeriaFixture> f;
    // The window is built over the fixture's shell, so cleanup destroys it before the fixture.
    std::optional<ProgramWindow> program;

    // Without RESTAURANTE_SCREENSHOTS this does nothing. Otherwise it waits for pending polish so
    // the grab matches the latest layout, and saves the image as name-width, e.g.
    // "order-feria-400.png" for the phone row.
    void screenshot(const QString &name) {
        const QString folder = qEnvironmentVariable("RESTAURANTE_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QVERIFY(QQuickTest::qWaitForPolish(window));
        QVERIFY(window->grabWindow().save(
            QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(name).arg(window->width()))));
    }

    // Two waters with a note, a coffee and a cake whose article has lost its name, for F1,
    // whose customer is Ana.
    void sendOrder() {
        // Same order as in the flows tests; the single exec also sets Ana and her phone on F1,
        // with two statements in one string.
        await(f->base.service->createPreOrder(
            orderfixture::header(QStringLiteral("F1")),
            {orderfixture::item(QStringLiteral("B01"), 2, QStringLiteral("Sin hielo")),
             orderfixture::item(QStringLiteral("B02"), 1),
             orderfixture::item(QStringLiteral("P02"), 1)}));
        f->exec(QStringLiteral(
            "UPDATE articulos SET desart = '' WHERE codart = 'P02';"
            "UPDATE mesaspv SET NOMBRER = 'Ana', TELEFONOR = '04141234567' WHERE mesapvn = 'F1'"));
    }

    // The screen of `mesapvn` over a stand-in floor, on screen and still.
    void open(const QString &mesapvn, const QString &title) {
        // The order screen is pushed over a PlaceholderScreen, as in the flows tests.
        f->shell.navigator()->replaceAll(new PlaceholderScreen(f->shell, QStringLiteral("Mesas")));
        f->shell.navigator()->push(new OrderFeriaScreen(f->shell, mesapvn));
        // The title shows that the screen is up, and screenStack not being busy means its
        // transition has finished, so item positions no longer move.
        QTRY_COMPARE(text(QStringLiteral("pageTitle")), title);
        QTRY_VERIFY(!item(QStringLiteral("screenStack"))->property("busy").toBool());
    }
    // Each card's object name is "feriaLine:" followed by its heading, e.g. "feriaLine:2x Agua".
    QQuickItem *line(const QString &heading) {
        return item(QStringLiteral("feriaLine:") + heading);
    }

private slots:
    // Each test gets a fresh fixture and window, activated before it starts so that clicks reach
    // it.
    void init() {
        f.emplace();
        program.emplace(f->shell);
        window = program->window;
        QVERIFY(window);
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    void cleanup() {
        program.reset();
        f.reset();
    }

    void showsTheOrder_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("tablet") << 1280;
        QTest::newRow("phone") << 400;
    }

    void showsTheOrder() {
        QFETCH(int, width);
        // The window is resized before the screen opens, so the cards are laid out at this row's
        // width.
        window->resize(width, 800);
        sendOrder();
        open(QStringLiteral("F1"), QStringLiteral("Pedido - Mesa Feria F1"));
        QTRY_VERIFY(line(QStringLiteral("2x Agua")));
        QCOMPARE(text(QStringLiteral("lineNote"), line(QStringLiteral("2x Agua"))),
                 QStringLiteral("Nota: Sin hielo"));
        QCOMPARE(text(QStringLiteral("lineAmount"), line(QStringLiteral("2x Agua"))),
                 QStringLiteral("Bs 23,20"));
        // A line without a note has no lineNote item at all, not merely an empty one.
        QVERIFY(!item(QStringLiteral("lineNote"), line(QStringLiteral("1x Café"))));
        QCOMPARE(text(QStringLiteral("lineAmount"), line(QStringLiteral("1x Sin descripción"))),
                 QStringLiteral("Bs 50,00"));
        QCOMPARE(text(QStringLiteral("orderTotal")), QStringLiteral("Bs 93,20"));
        QCOMPARE(text(QStringLiteral("notifyText")), QStringLiteral("NOTIFICAR AL CLIENTE"));
        QVERIFY(!shows(QStringLiteral("loadingOrder")));
        // The last line clears the summary pinned under it once the list is scrolled down.
        auto *list = item(QStringLiteral("feriaLines"));
        // contentHeight minus height scrolls the list to its end; the last card's bottom must then
        // sit at or above the pinned summary's top in scene coordinates.
        list->setProperty("contentY", list->property("contentHeight").toReal() - list->height());
        QQuickItem *last = line(QStringLiteral("1x Sin descripción"));
        QQuickItem *summary = item(QStringLiteral("orderFeriaSummary"));
        QTRY_VERIFY(last->mapToScene({0, last->height()}).y() <= summary->mapToScene({0, 0}).y());
        // Scrolled back to the top so the screenshot shows the list from its first card.
        list->setProperty("contentY", 0);
        screenshot(QStringLiteral("order-feria"));
    }

    // What shows instead of lines.
    void withoutLines_data() {
        // shown is the item that must be visible, and textName is the item whose text is read;
        // they differ only for a failed load, where errorDisplay holds errorMessage.
        QTest::addColumn<QString>("mesapvn");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("textName");
        QTest::addColumn<QString>("textStart");
        QTest::newRow("no table") << QString() << QString() << "Error"
                                  << "noTable"
                                  << "noTable"
                                  << "Error: No se ha proporcionado un ID de mesa válido.";
        QTest::newRow("empty order") << "F1" << QString() << "Pedido - Mesa Feria F1"
                                     << "emptyText"
                                     << "emptyText"
                                     << "La orden está vacía\nAñade productos para continuar.";
        QTest::newRow("load fails") << "F1"
                                    << "RENAME TABLE maesfavea TO maesfavea_fuera"
                                    << "Pedido - Mesa Feria F1"
                                    << "errorDisplay"
                                    << "errorMessage"
                                    << "Error al cargar la orden: ";
    }

    void withoutLines() {
        QFETCH(QString, mesapvn);
        QFETCH(QString, setup);
        QFETCH(QString, title);
        QFETCH(QString, shown);
        QFETCH(QString, textName);
        QFETCH(QString, textStart);
        window->resize(1280, 800);
        if (!setup.isEmpty())
            f->exec(setup);
        open(mesapvn, title);
        QTRY_VERIFY(shows(shown));
        QVERIFY2(text(textName).startsWith(textStart), qPrintable(text(textName)));
        QVERIFY(!shows(QStringLiteral("orderFeriaSummary")));
        QVERIFY(!shows(QStringLiteral("loadingOrder")));
        // The screenshot name comes from the data tag with spaces turned into dashes, e.g.
        // "order-feria-load-fails-1280.png".
        screenshot(QStringLiteral("order-feria-") +
                   QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
    }

    // While the message is on its way the notify button waits; the delivery still asks.
    void notifyWhileSending() {
        window->resize(1280, 800);
        sendOrder();
        open(QStringLiteral("F1"), QStringLiteral("Pedido - Mesa Feria F1"));
        QTRY_VERIFY(shows(QStringLiteral("notifyButton")));
        AdminConnection other(f->base.db.name());
        // The lock stalls the read of the customer, which holds the send in its running state long
        // enough to inspect the button.
        other.exec(QStringLiteral("LOCK TABLES mesaspv WRITE"));
        click(QStringLiteral("notifyButton"));
        QTRY_COMPARE(text(QStringLiteral("notifyText")), QStringLiteral("Enviando..."));
        QVERIFY(shows(QStringLiteral("notifySpinner")));
        // While sending, the notify button is disabled, but delivery stays enabled and its confirm
        // can still be opened and cancelled.
        QVERIFY(!item(QStringLiteral("notifyButton"))->isEnabled());
        QVERIFY(item(QStringLiteral("deliverButton"))->isEnabled());
        screenshot(QStringLiteral("order-feria-sending"));
        click(QStringLiteral("deliverButton"));
        QTRY_VERIFY(shows(QStringLiteral("confirmCancel")));
        click(QStringLiteral("confirmCancel"));
        QTRY_VERIFY(!shows(QStringLiteral("confirmCancel")));
        other.exec(QStringLiteral("UNLOCK TABLES"));
        // The relay of this device is not configured: the message fails, and says why.
        QTRY_VERIFY(shows(QStringLiteral("noticeText")));
        QVERIFY2(text(QStringLiteral("noticeText"))
                     .startsWith(QStringLiteral("Error al notificar: Error al enviar WhatsApp: ")),
                 qPrintable(text(QStringLiteral("noticeText"))));
        QTRY_COMPARE(text(QStringLiteral("notifyText")), QStringLiteral("NOTIFICAR AL CLIENTE"));
        QVERIFY(item(QStringLiteral("notifyButton"))->isEnabled());
        // Neither the failed send nor the cancelled delivery touched the order: all three lines
        // remain.
        QCOMPARE(f->scalar(QStringLiteral("SELECT COUNT(*) FROM detafavea WHERE CODCLI = 'F1' AND "
                                          "NROFAVE = 'FACTESPERA'")),
                 QStringLiteral("3"));
    }

    // The floor's card of F1 opens the order; delivered, the floor shows the table free again.
    void deliverFromTheFloor() {
        window->resize(1280, 800);
        sendOrder();
        // Built with the same user values as the flows tests; polling is stopped so only the
        // delivery's reload can change F1's card.
        auto *floor = new MesasScreen(f->shell, {"001", "Ana", "V1", "1", "Salón", "0414"});
        MesasScreenProbe::stopPolling(*floor);
        f->shell.navigator()->replaceAll(floor);
        // The floor's first load reads every table's draft too.
        QTRY_VERIFY_WITH_TIMEOUT(shows(QStringLiteral("mesaCard:F1")), 20000);
        QTRY_COMPARE(text(QStringLiteral("stateLabel"), item(QStringLiteral("mesaCard:F1"))),
                     QStringLiteral("FERIA OCUPADA"));
        click(QStringLiteral("mesaCard:F1"));
        QTRY_COMPARE(text(QStringLiteral("pageTitle")), QStringLiteral("Pedido - Mesa Feria F1"));
        QTRY_VERIFY(shows(QStringLiteral("deliverButton")));
        click(QStringLiteral("deliverButton"));
        QTRY_VERIFY(shows(QStringLiteral("confirmAccept")));
        screenshot(QStringLiteral("order-feria-deliver"));
        // Accepting deletes the order, pops back to the floor and leaves the notice; the card then
        // changes from FERIA OCUPADA to FERIA DISPONIBLE.
        click(QStringLiteral("confirmAccept"));
        QTRY_COMPARE(f->shell.navigator()->top(), floor);
        QTRY_COMPARE(text(QStringLiteral("noticeText")),
                     QStringLiteral("Pedido entregado y orden eliminada."));
        QTRY_COMPARE(text(QStringLiteral("stateLabel"), item(QStringLiteral("mesaCard:F1"))),
                     QStringLiteral("FERIA DISPONIBLE"));
        QCOMPARE(f->scalar(QStringLiteral("SELECT COUNT(*) FROM maesfavea WHERE CODCLI = 'F1' AND "
                                          "NROFAVE = 'FACTESPERA'")),
                 QStringLiteral("0"));
    }
};

// QTEST_MAIN runs the slots; the moc include is needed for the Q_OBJECT class defined in this
// .cpp.
QTEST_MAIN(TestOrderFeriaView)
#include "tst_order_feria_view.moc"
