// The kiosk's real view, rendered offscreen: the cards with their price tags and the sold-out
// badge, an article added through the option and price dialog, the cart bar and the cart
// details. With RESTAURANTE_SCREENSHOTS naming a folder, the screens are saved there too.

#include "screens/feria_fixture.h"
#include "support/admin_connection.h"
#include "support/program_window.h"
#include "support/quick_items.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// ViewDriver supplies window, item, text, shows and click, which reach the rendered items by
// objectName, optionally inside a given item.
class TestKioskView : public QObject, quickitems::ViewDriver {
    Q_OBJECT

    std::optional<FeriaFixture> f;
    // The program window shows the fixture's shell, so it is created after the fixture and
    // destroyed before it.
    std::optional<ProgramWindow> program;

    KioskoFeriaScreen &showKiosk(int width) {
        // The width chooses the layout; the height is always 800.
        window->resize(width, 800);
        KioskoFeriaScreen &kiosk = f->openKiosk();
        // QTRY_VERIFY returns with no value when it fails, so it is wrapped in a void lambda
        // inside this function that returns a reference.
        [&] { QTRY_VERIFY(shows(QStringLiteral("productCard:B01"))); }();
        return kiosk;
    }

    void screenshot(const QString &name) {
        const QString folder = qEnvironmentVariable("RESTAURANTE_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        // The test waits for polish so that the grab shows the finished layout; files are named
        // from the name and the width, as "kiosk-1280.png".
        QVERIFY(QQuickTest::qWaitForPolish(window));
        QVERIFY(window->grabWindow().save(
            QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(name).arg(window->width()))));
    }

private slots:
    void init() {
        f.emplace();
        program.emplace(f->shell);
        window = program->window;
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void cleanup() {
        // The window is reset first because it was built over f->shell.
        program.reset();
        f.reset();
    }

    void addThroughTheDialogAndReviewTheCart_data() {
        QTest::addColumn<int>("width");
        // 1280 and 400 pixels wide give the tablet and the phone layouts.
        QTest::newRow("tablet") << 1280;
        QTest::newRow("phone") << 400;
    }

    void addThroughTheDialogAndReviewTheCart() {
        QFETCH(int, width);
        KioskoFeriaScreen &kiosk = showKiosk(width);
        QCOMPARE(text(QStringLiteral("pageTitle")), QStringLiteral("POS Kiosko - Luisa"));
        QQuickItem *cafe = item(QStringLiteral("productCard:B02"));
        // The card's price tag shows B02 in dollars, spelled "$ 2.00" with a space.
        QCOMPARE(text(QStringLiteral("productPrice"), cafe), QStringLiteral("$ 2.00"));
        QCOMPARE(text(QStringLiteral("productAction"), item(QStringLiteral("productCard:P01"))),
                 QStringLiteral("Elegir Opciones"));
        click(QStringLiteral("filtersButton"));
        // Open all the way.
        QTRY_VERIFY(shows(QStringLiteral("filterArea")) &&
                    item(QStringLiteral("filterArea"))->height() == 112);
        click(QStringLiteral("status:Todos"));
        QTRY_VERIFY(shows(QStringLiteral("soldOutBadge"), item(QStringLiteral("productCard:B03"))));
        QVERIFY(!shows(QStringLiteral("soldOutBadge"), item(QStringLiteral("productCard:P02"))));
        screenshot(QStringLiteral("kiosk"));

        // The dialog of an article with flavours and a dollar price.
        click(QStringLiteral("productOpen"), item(QStringLiteral("productCard:P01")));
        QTRY_VERIFY(shows(QStringLiteral("flavour:Chocolate")));
        QCOMPARE(text(QStringLiteral("priceDialogArticle")), QStringLiteral("Helado"));
        QCOMPARE(text(QStringLiteral("priceBsAmount")), QStringLiteral("Bs. 40,00"));
        QCOMPARE(text(QStringLiteral("priceUsdAmount")), QStringLiteral("$4.00"));
        QCOMPARE(text(QStringLiteral("flavourPrompt")), QStringLiteral("Elige hasta 2 sabores:"));
        click(QStringLiteral("priceDialogAdd"));
        QTRY_COMPARE(text(QStringLiteral("noticeText")),
                     QStringLiteral("Por favor, selecciona al menos un sabor"));
        // The notice is hidden so that it does not cover the flavour buttons.
        f->shell.notices()->hideCurrent();
        // Fresa is clicked before Chocolate, which sets their order in the notes.
        click(QStringLiteral("flavour:Fresa"));
        click(QStringLiteral("flavour:Chocolate"));
        click(QStringLiteral("priceUsd"));
        // The plus button raises the quantity from 1 to 2.
        click(QStringLiteral("quantityPlus"));
        QCOMPARE(text(QStringLiteral("quantityField")), QStringLiteral("2"));
        screenshot(QStringLiteral("price-dialog"));
        click(QStringLiteral("priceDialogAdd"));
        QTRY_VERIFY(!shows(QStringLiteral("priceDialogAdd")));

        QTRY_COMPARE(text(QStringLiteral("cartCount")), QStringLiteral("2 ítems"));
        // 2 × $4.00 = $8.00; the B01 added next is priced in bolivars, so the bar still shows the
        // dollars.
        QCOMPARE(text(QStringLiteral("cartTotal")), QStringLiteral("$8.00"));
        click(QStringLiteral("addButton"), item(QStringLiteral("productCard:B01")));
        QTRY_COMPARE(text(QStringLiteral("cartCount")), QStringLiteral("3 ítems"));
        QCOMPARE(text(QStringLiteral("cartTotal")), QStringLiteral("$8.00"));
        screenshot(QStringLiteral("cart-bar"));

        click(QStringLiteral("cartDetailsButton"));
        QObject *sheet = window->findChild<QObject *>(QStringLiteral("cartSheet"));
        QTRY_VERIFY(sheet->property("opened").toBool()); // risen all the way
        QQuickItem *helado = item(QStringLiteral("cartLine:Helado"));
        QCOMPARE(text(QStringLiteral("lineUnitPrice"), helado), QStringLiteral("$4.00"));
        // With flavours and no free text, the notes are just the flavours, with no period.
        QCOMPARE(text(QStringLiteral("lineNotesText"), helado), QStringLiteral("Fresa, Chocolate"));
        // A line without notes shows the "Añadir nota" prompt in place of the notes.
        QCOMPARE(text(QStringLiteral("lineNotesText"), item(QStringLiteral("cartLine:Agua"))),
                 QStringLiteral("Añadir nota"));
        // The sheet has a bolivar total only while a bolivar line (Agua, Bs 11,60) is in the cart.
        QCOMPARE(text(QStringLiteral("sheetTotalBs")), QStringLiteral("Bs. 11,60"));
        QCOMPARE(text(QStringLiteral("sheetTotalUsd")), QStringLiteral("$8.00"));
        screenshot(QStringLiteral("cart-details"));

        click(QStringLiteral("lineDelete"), item(QStringLiteral("cartLine:Agua")));
        QTRY_VERIFY(!shows(QStringLiteral("cartLine:Agua")));
        QVERIFY(!shows(QStringLiteral("sheetTotalBs")));
        // Two taps take Helado from 2 to 0, which removes the line; the empty cart closes the
        // sheet and hides the bar.
        click(QStringLiteral("lineMinus"), item(QStringLiteral("cartLine:Helado")));
        click(QStringLiteral("lineMinus"), item(QStringLiteral("cartLine:Helado")));
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QVERIFY(!shows(QStringLiteral("cartBar")));
        QVERIFY(kiosk.cart().isEmpty());
    }

    // While the table is being taken the bar says so and takes no tap.
    void cartBarLocksWhileATableIsTaken() {
        KioskoFeriaScreen &kiosk = showKiosk(1280);
        click(QStringLiteral("addButton"), item(QStringLiteral("productCard:B01")));
        QTRY_VERIFY(shows(QStringLiteral("cartBar")));
        AdminConnection holder(f->base.db.name());
        // Locking the tables holds the claim open long enough to see the bar locked.
        holder.exec(QStringLiteral(
            "START TRANSACTION; SELECT mesapvn FROM mesaspv WHERE tipomesa = 8 FOR UPDATE"));
        click(QStringLiteral("checkoutButton"));
        // While the claim runs, the bar's total reads "Asignando..." and both of its buttons are
        // disabled.
        QTRY_COMPARE(text(QStringLiteral("cartTotal")), QStringLiteral("Asignando..."));
        QVERIFY(!item(QStringLiteral("checkoutButton"))->isEnabled());
        QVERIFY(!item(QStringLiteral("cartDetailsButton"))->isEnabled());
        holder.exec(QStringLiteral("COMMIT"));
        QTRY_VERIFY(f->review());
        f->review()->back();
        QTRY_VERIFY(!kiosk.assigningTable());
        // After going back the bar shows the cart's total again, in bolivars because B01 is its
        // only line.
        QTRY_COMPARE(text(QStringLiteral("cartTotal")), QStringLiteral("Bs. 11,60"));
    }

    // The title bar's menu opens the kitchen display over the kiosk; its back returns to it.
    void menuOpensTheKitchenDisplay() {
        KioskoFeriaScreen &kiosk = showKiosk(1280);
        click(QStringLiteral("menuButton"));
        // The menu is open once its entries are shown; the test also checks that the table-freeing
        // entry is among them.
        QTRY_VERIFY(shows(QStringLiteral("menu:Ver Comandas")));
        QVERIFY(shows(QStringLiteral("menu:Liberar Mesas Ocupadas")));
        screenshot(QStringLiteral("kiosk-menu"));
        click(QStringLiteral("menu:Ver Comandas"));
        QTRY_COMPARE(text(QStringLiteral("pageTitle")), QStringLiteral("Comandas"));
        // The kitchen display's back button pops it and returns to the same kiosk.
        click(QStringLiteral("backButton"));
        QTRY_COMPARE(f->shell.navigator()->top(), &kiosk);
        QTRY_COMPARE(text(QStringLiteral("pageTitle")), QStringLiteral("POS Kiosko - Luisa"));
    }
};

QTEST_MAIN(TestKioskView)
#include "tst_kiosk_view.moc"
