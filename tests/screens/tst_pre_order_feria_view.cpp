// The fair review's real view, rendered offscreen: the totals, a customer found and picked in
// the customer sheet, and the send (its button turns into a spinner and nothing leaves
// meanwhile). With RESTAURANTE_SCREENSHOTS naming a folder, the screens are saved there too.

#include "screens/feria_fixture.h"
#include "support/admin_connection.h"
#include "support/program_window.h"
#include "support/quick_items.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Drives the fair review through the ViewDriver helpers (text, item, shows, click, type). The
// inherited window is set in init from the program window, and screenshot and the Escape key use
// it.
class TestPreOrderFeriaView : public QObject, quickitems::ViewDriver {
    Q_OBJECT

    std::optional<FeriaFixture> f;
    // Created in init from f->shell, so it has to be reset before f in cleanup.
    std::optional<ProgramWindow> program;

    // Waits for polish so the grab shows the settled layout. The file name joins the screen name
    // and the window width, e.g. customer-sheet-1280.png, so each data row gets its own files.
    void screenshot(const QString &name) {
        const QString folder = qEnvironmentVariable("RESTAURANTE_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QVERIFY(QQuickTest::qWaitForPolish(window));
        QVERIFY(window->grabWindow().save(
            QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(name).arg(window->width()))));
    }

    // The review of F1 with two coffees sold in bolivars and an ice cream sold in dollars, over
    // a stand-in for the kiosk, once it is on screen and still.
    void openReview(int width) {
        // Only the width varies between runs; the height stays 800.
        window->resize(width, 800);
        // Indexes every article of every fair category by codart, so the cart holds the records
        // the service returns.
        QHash<QString, ArticuloFeria> articles;
        for (const CategoriaFeria &category : await(f->base.service->getCategoriasFeria()))
            for (const ArticuloFeria &articulo : category.articulos)
                articles.insert(articulo.codart, articulo);
        // Two B02 priced in Bs and one P01 priced in USD with notes, which gives the three items
        // and the split totals checked later.
        const QList<CartItemFeria> cart = {
            {.articulo = articles[QStringLiteral("B02")], .quantity = 2, .priceType = "Bs"},
            {.articulo = articles[QStringLiteral("P01")],
             .quantity = 1,
             .notes = QStringLiteral("Fresa, Mango. Sin sirope"),
             .priceType = "USD"}};
        // A placeholder under the review makes the stack depth 2, so leaving or sending shows up
        // as depth 1.
        f->shell.navigator()->replaceAll(new PlaceholderScreen(f->shell, QStringLiteral("Kiosko")));
        f->shell.navigator()->push(new PreOrderFeriaScreen(
            f->shell, {QStringLiteral("F1"), FeriaFixture::cajera(), cart}));
        // QTRY_COMPARE retries until the pushed screen has rendered its title.
        QTRY_COMPARE(text(QStringLiteral("pageTitle")),
                     QStringLiteral("Confirmar Pedido - Mesa F1"));
        // A busy stack means the push transition is still running, and clicks made then could
        // miss.
        QTRY_VERIFY(!item(QStringLiteral("screenStack"))->property("busy").toBool());
    }

private slots:
    void init() {
        f.emplace();
        // Both names contain "ana", so one search lists two results. Ana's phone is stored with
        // punctuation so the sheet's normalising can be checked.
        f->exec(QStringLiteral("INSERT INTO clientes (codcli, rifcli, nomcli, telcli) VALUES "
                               "('V1', 'V12345678', 'Ana Pérez', '0414-123.45.67'), "
                               "('V2', 'V87654321', 'Anabel Ruiz', '584241112233')"));
        program.emplace(f->shell);
        window = program->window;
        QVERIFY(window);
        // Activation has to finish before typed text and key clicks reach the window.
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    void cleanup() {
        // Reset before f because the program window was built on f->shell.
        program.reset();
        f.reset();
    }

    // Each row runs the whole flow at that width: 1280 for a tablet, 400 for a phone.
    void customerThenSend_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("tablet") << 1280;
        QTest::newRow("phone") << 400;
    }

    void customerThenSend() {
        QFETCH(int, width);
        openReview(width);
        // 3 counts quantities, 2 coffees plus 1 ice cream; Bs and USD are summed apart by each
        // line's priceType.
        QCOMPARE(text(QStringLiteral("totalItems")), QStringLiteral("3"));
        QCOMPARE(text(QStringLiteral("totalBs")), QStringLiteral("Bs. 80,00"));
        QCOMPARE(text(QStringLiteral("totalUsd")), QStringLiteral("$ 8.00"));
        QCOMPARE(text(QStringLiteral("customerTitle")), QStringLiteral("Asignar Cliente"));
        // Lines are found by object names built as "line:<quantity>x <name>".
        QVERIFY(shows(QStringLiteral("line:2x Café")));
        QCOMPARE(text(QStringLiteral("lineNotes"), item(QStringLiteral("line:1x Helado"))),
                 QStringLiteral("Nota: Fresa, Mango. Sin sirope"));

        // The sheet: a search, a customer picked, saved.
        click(QStringLiteral("customerCard"));
        QTRY_VERIFY(shows(QStringLiteral("clientSearchField")));
        // Risen: taps land where the fields are drawn.
        QObject *sheet = window->findChild<QObject *>(QStringLiteral("clientEditorSheet"));
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->property("opened").toBool());
        type(QStringLiteral("clientSearchField"), QStringLiteral("ana"));
        // Waiting for the second match shows that the result list has filled.
        QTRY_VERIFY(shows(QStringLiteral("client:Anabel Ruiz")));
        screenshot(QStringLiteral("customer-sheet-search"));
        click(QStringLiteral("client:Ana Pérez"));
        // Picking fills the form: 0414-123.45.67 shows as 4141234567, without the leading zero and
        // punctuation, and is stored as +584141234567.
        QTRY_COMPARE(text(QStringLiteral("clientNameField")), QStringLiteral("Ana Pérez"));
        QCOMPARE(text(QStringLiteral("clientPhoneField")), QStringLiteral("4141234567"));
        QCOMPARE(text(QStringLiteral("clientCedulaField")), QStringLiteral("V12345678"));
        QCOMPARE(text(QStringLiteral("storedPhone")),
                 QStringLiteral("Número guardado: +584141234567"));
        // The pick also hides the results and empties the search.
        QVERIFY(!shows(QStringLiteral("clientResults")));
        QCOMPARE(text(QStringLiteral("clientSearchField")), QString());
        screenshot(QStringLiteral("customer-sheet"));

        // A number too short for Venezuela is marked, and saving is refused until it is mended.
        type(QStringLiteral("clientPhoneField"), QStringLiteral("0414 123"));
        QTRY_VERIFY(shows(QStringLiteral("phoneInvalid")));
        click(QStringLiteral("clientSave"));
        QTRY_VERIFY(shows(QStringLiteral("phoneRefused")));
        screenshot(QStringLiteral("customer-sheet-invalid-phone"));
        // The refused save leaves the sheet open.
        QVERIFY(shows(QStringLiteral("clientSave")));
        type(QStringLiteral("clientPhoneField"), QStringLiteral("0414 123 4567"));
        QTRY_VERIFY(!shows(QStringLiteral("phoneInvalid")));
        click(QStringLiteral("clientSave"));
        // With a valid number, the save closes the sheet and the card shows the name and the
        // stored number.
        QTRY_VERIFY(!shows(QStringLiteral("clientSave")));
        QTRY_COMPARE(text(QStringLiteral("customerTitle")), QStringLiteral("Ana Pérez"));
        QCOMPARE(text(QStringLiteral("customerSubtitle")), QStringLiteral("Tel: +584141234567"));
        screenshot(QStringLiteral("checkout-with-customer"));

        // Another device holds the table: the send waits, and nothing leaves meanwhile.
        AdminConnection other(f->base.db.name());
        // The open transaction keeps a row lock on F1, so the send blocks until COMMIT.
        other.exec(QStringLiteral(
            "START TRANSACTION; SELECT * FROM mesaspv WHERE mesapvn = 'F1' FOR UPDATE"));
        click(QStringLiteral("sendOrderButton"));
        // A lock wait on the server shows that the send is stuck on that row; the wait allows up
        // to 10 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(f->base.db.lockWaits() > 0, 10000);
        QVERIFY(shows(QStringLiteral("sendingSpinner")));
        QVERIFY(!item(QStringLiteral("sendOrderButton"))->isEnabled());
        QVERIFY(!item(QStringLiteral("backToCartButton"))->isEnabled());
        QVERIFY(!item(QStringLiteral("backButton"))->isEnabled());
        // Escape during the send must not pop the review: the depth stays 2.
        QTest::keyClick(window, Qt::Key_Escape);
        QCOMPARE(f->shell.navigator()->depth(), 2);
        // Releasing the lock lets the send finish and return to the placeholder.
        other.exec(QStringLiteral("COMMIT"));
        QTRY_COMPARE(f->shell.navigator()->depth(), 1);
        // The send writes the customer's name on the table row and opens exactly one waiting
        // account for F1.
        QCOMPARE(f->scalar(QStringLiteral("SELECT NOMBRER FROM mesaspv WHERE mesapvn = 'F1'")),
                 QStringLiteral("Ana Pérez"));
        QCOMPARE(f->scalar(QStringLiteral("SELECT COUNT(*) FROM maesfavea WHERE CODCLI = 'F1' AND "
                                          "NROFAVE = 'FACTESPERA'")),
                 QStringLiteral("1"));
    }

    // A number of another country, once that country is chosen in the selector.
    void choosingTheCountry() {
        openReview(400);
        click(QStringLiteral("customerCard"));
        QTRY_VERIFY(shows(QStringLiteral("clientPhoneField")));
        // Under the default country this number is invalid.
        type(QStringLiteral("clientPhoneField"), QStringLiteral("612 345 678"));
        QTRY_VERIFY(shows(QStringLiteral("phoneInvalid")));
        click(QStringLiteral("countryButton"));
        QTRY_VERIFY(shows(QStringLiteral("countrySearchField")));
        type(QStringLiteral("countrySearchField"), QStringLiteral("spa"));
        QTRY_VERIFY(shows(QStringLiteral("country:ES")));
        // Waiting until the picker is opened makes the screenshot show it fully.
        QTRY_VERIFY(window->findChild<QObject *>(QStringLiteral("countryPicker"))
                        ->property("opened")
                        .toBool());
        screenshot(QStringLiteral("country-picker"));
        // Choosing Spain checks the same digits again: no mark remains and the stored form gains
        // +34.
        click(QStringLiteral("country:ES"));
        QTRY_VERIFY(!shows(QStringLiteral("countrySearchField")));
        QVERIFY(!shows(QStringLiteral("phoneInvalid")));
        QCOMPARE(text(QStringLiteral("storedPhone")),
                 QStringLiteral("Número guardado: +34612345678"));
        QVERIFY(text(QStringLiteral("countryButton")).endsWith(QStringLiteral("+34")));
    }

    // "Volver al Carrito" leaves without sending.
    void backToTheCart() {
        openReview(1280);
        click(QStringLiteral("backToCartButton"));
        QTRY_COMPARE(f->shell.navigator()->depth(), 1);
        // No account row exists, so nothing reached the server.
        QCOMPARE(f->scalar(QStringLiteral("SELECT COUNT(*) FROM maesfavea")), QStringLiteral("0"));
    }
};

// QTEST_MAIN runs each private slot, with init and cleanup around every test and every data row.
QTEST_MAIN(TestPreOrderFeriaView)
#include "tst_pre_order_feria_view.moc"
