// The kiosk's logic against the real database, with the user's dialog answers scripted: the fair
// catalogue and its cards, the cart with its merge rule, totals and notes, the option and price
// dialog, the draft, and the checkout that takes a fair table and frees it again.

#include "app/dialog_requests.h"
#include "app/flavour_choice.h"
#include "core/money.h"
#include "screens/feria_fixture.h"
#include "screens/kiosko_feria_screen/kiosko_menu.h"
#include "screens/login_screen/login_screen.h"
#include "screens/products_feria_screen/feria_dialogs.h"
#include "screens/products_screen/products_dialogs.h"
#include "support/admin_connection.h"

#include <QTest>

namespace {
// "B01×2 Bs@11.6" per line: code, quantity, price type and price, then " notes" if any.
QStringList described(const QList<FeriaCartLine> &cart) {
    // Lines keep the cart's order, so a comparison also checks whether a second add merged into
    // the first line or landed after it; a whole price prints without decimals, as in "B02×5
    // Bs@20".
    QStringList lines;
    for (const FeriaCartLine &line : cart)
        lines << QStringLiteral("%1×%2 %3@%4%5")
                     .arg(line.item.articulo.codart)
                     .arg(line.item.quantity)
                     .arg(line.item.priceType)
                     .arg(line.item.price)
                     .arg(line.item.notes.isEmpty() ? QString() : " " + line.item.notes);
    return lines;
}

// Builds an article with only its code and description, enough to pass as a chosen flavour to
// addToCart; the description goes through UTF-8 so accented names survive.
Articulo flavour(const char *codart, const char *desart) {
    Articulo articulo;
    articulo.codart = QLatin1String(codart);
    articulo.desart = QString::fromUtf8(desart);
    return articulo;
}
} // namespace

// Each test function, and each data row, gets a new FeriaFixture from init and drops it in
// cleanup, so the optional is empty only between tests.
class TestKioskFlows : public QObject {
    Q_OBJECT

    std::optional<FeriaFixture> f;

    // Returns the most recently opened dialog, or null when none is open; the helpers call it
    // right after an action that shows one.
    DialogRequest *openDialog() {
        const QList<DialogRequest *> open = f->shell.dialogs()->openDialogs();
        return open.isEmpty() ? nullptr : open.last();
    }
    // Looks the article up by code in the catalogue loaded by whatever kiosk is on top of the
    // navigator.
    const ArticuloFeria &article(const char *codart) {
        return FeriaCatalogueProbe::article(*kiosk(), QLatin1String(codart));
    }
    // Null when the top screen is not a kiosk, which the logout test relies on to see that the
    // kiosk has closed.
    KioskoFeriaScreen *kiosk() {
        return qobject_cast<KioskoFeriaScreen *>(f->shell.navigator()->top());
    }
    // The shown cards of `tab`: "B01 Agua [$ 2.00] Añadir", "!" before a sold-out one.
    QStringList cards(FeriaCatalogueScreen &screen, int tab = 0) {
        // Reads the cards of the given tab after the current search, line and status filters have
        // been applied.
        QStringList shown;
        for (const ProductCardData &card : screen.page(tab)->cards())
            shown << QStringLiteral("%1%2 [%3] %4")
                         .arg(card.soldOut ? QStringLiteral("!") : QString(), card.codart,
                              card.price, card.actionText);
        return shown;
    }
    // Answers the open option and price dialog, choosing `flavours` first.
    void answerPriceDialog(const QString &quantity, const QString &priceType,
                           const QStringList &flavours = {}, const QString &notes = {}) {
        // The flavour list is shared with the dialog through the request, so the toggles below
        // reach the dialog that is open.
        const auto request = openDialog()->contentAs<PriceRequest>();
        if (request.withFlavours) {
            // The flavours load asynchronously; toggling before they are Ready would find nothing
            // to select.
            QTRY_COMPARE(request.flavours->loadState(), LoadState::Ready);
            for (const QString &codart : flavours)
                request.flavours->toggle(codart);
        }
        // The answer carries the quantity as typed text, so an empty or zero quantity reaches the
        // screen's own parsing.
        openDialog()->answer(QVariant::fromValue(
            PriceAnswer{.quantityText = quantity, .notes = notes, .priceType = priceType}));
    }

private slots:
    void init() { f.emplace(); }
    void cleanup() { f.reset(); }

    void catalogueCardsAndFilters_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("line"); // into the line options: 0 all, 1 CALIENTES, 2 FRIAS
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("shown");
        // The status column holds the enum values as ints because selectStatus takes an int.
        const int activos = int(ProductFilterStatus::activos);
        const int agotados = int(ProductFilterStatus::agotados);
        const int todos = int(ProductFilterStatus::todos);
        // With the active filter, B03 (sold out) and P02 (neither active nor sold out) are left
        // out.
        QTest::newRow("active") << "" << 0 << activos << 0
                                << QStringList{"B01 [Bs. 11,60] Añadir", "B02 [$ 2.00] Añadir",
                                               "P01 [$ 4.00] Elegir Opciones"};
        QTest::newRow("sold out") << "" << 0 << agotados << 0
                                  << QStringList{"!B03 [Bs. 30,00] Agotado"};
        // proad 2 is neither active nor sold out: only under "Todos", with no badge.
        QTest::newRow("all of a category")
            << "" << 0 << todos << 2
            << QStringList{"P01 [$ 4.00] Elegir Opciones", "P02 [Bs. 50,00] Añadir"};
        QTest::newRow("search by code, line")
            << "b0" << 2 << todos << 0
            << QStringList{"B01 [Bs. 11,60] Añadir", "!B03 [Bs. 30,00] Agotado"};
        // Tab 1 is BEBIDAS; a search that matches nothing leaves the page with no cards at all.
        QTest::newRow("nothing found") << "pizza" << 0 << activos << 1 << QStringList{};
    }

    void catalogueCardsAndFilters() {
        QFETCH(QString, search);
        QFETCH(int, line);
        QFETCH(int, status);
        QFETCH(int, tab);
        QFETCH(QStringList, shown);
        // The fixture's default operator is Luisa, whose name the title shows.
        KioskoFeriaScreen &screen = f->openKiosk();
        QCOMPARE(screen.title(), QStringLiteral("POS Kiosko - Luisa"));
        QCOMPARE(screen.tabs(), (QStringList{"Todos", "BEBIDAS", "POSTRES"}));
        QCOMPARE(screen.lineOptions(), (QStringList{"Todas las líneas", "CALIENTES", "FRIAS"}));
        // The search, line and status filters combine, and all three are set before the cards are
        // read.
        screen.setSearch(search);
        screen.selectLine(line);
        screen.selectStatus(status);
        QCOMPARE(cards(screen, tab), shown);
    }

    void emptyCatalogueAndFailedLoads() {
        // Emptying the articles and hiding the lineas table lets the catalogue and the line list
        // fail separately.
        f->exec(QStringLiteral("DELETE FROM articulos; RENAME TABLE lineas TO lineas_fuera"));
        KioskoFeriaScreen &screen = f->openKiosk();
        // No articles gives Empty rather than Failed, and a failed line list does not fail the
        // screen.
        QCOMPARE(screen.loadState(), LoadState::Empty);
        QCOMPARE(screen.tabs(), QStringList{"Todos"});
        QCOMPARE(screen.linesState(), LoadState::Failed); // the drop-down is not shown

        // Hiding grupos makes the category query fail, which does fail the whole catalogue.
        f->exec(QStringLiteral("RENAME TABLE grupos TO grupos_fuera"));
        // The reconnect is a coroutine and is run to its end here before the state is checked.
        QCoro::waitFor(FeriaCatalogueProbe::reconnect(screen));
        QCOMPARE(screen.loadState(), LoadState::Failed);
        QVERIFY2(screen.failureText().startsWith(
                     QStringLiteral("Error al obtener categorías de Feria: ")),
                 qPrintable(screen.failureText()));
        // takeNotices drains the notices, so each later comparison sees only the ones raised
        // since.
        const QStringList notices = f->takeNotices();
        QCOMPARE(notices.size(), 1); // "Reconectando..." is gone
        QVERIFY2(notices.first().startsWith(
                     QStringLiteral("No se pudo reconectar: Error al obtener categorías de Feria")),
                 qPrintable(notices.first()));

        // The first load of a kiosk that cannot read its catalogue says so in a dialog.
        f->openKiosk();
        // A failed first load is reported through a MessageDialog component, waited for here
        // because the load finishes asynchronously.
        QTRY_COMPARE(f->dialogs.components.count(QStringLiteral("MessageDialog")), 1);
        const auto message = f->dialogs.shown<MessageRequest>();
        QCOMPARE(message.title, QStringLiteral("Error al cargar categorías"));
        QVERIFY(message.message.startsWith(QStringLiteral(
            "No se pudieron cargar las categorías: Exception: Error al obtener categorías")));

        // The tables are restored so that the next reconnect can succeed.
        f->exec(QStringLiteral("RENAME TABLE grupos_fuera TO grupos; RENAME TABLE lineas_fuera "
                               "TO lineas"));
        // The reconnect is run on whichever kiosk is on top now, through kiosk().
        QCoro::waitFor(FeriaCatalogueProbe::reconnect(*kiosk()));
        QCOMPARE(f->takeNotices(), QStringList{"Reconexión exitosa"});
        QTRY_COMPARE(kiosk()->linesState(), LoadState::Ready); // not awaited by the reconnect
    }

    void addingMergesEqualLines_data() {
        // Each row adds B02 once with (notes, price type, flavours) and then again with others.
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("priceType");
        QTest::addColumn<bool>("withFlavour");
        QTest::addColumn<QStringList>("cart");
        // Same notes and the same price type merge into one line: 2 + 3 gives "B02×5 Bs@20".
        QTest::newRow("same notes and price type") << ""
                                                   << "Bs" << false << QStringList{"B02×5 Bs@20"};
        // Different notes keep the second add as a line of its own after the first.
        QTest::newRow("other notes")
            << "sin azúcar"
            << "Bs" << false << QStringList{"B02×2 Bs@20", "B02×3 Bs@20 sin azúcar"};
        // Switching to USD also keeps the lines apart, and the new line uses the dollar price of
        // 2.
        QTest::newRow("other price type")
            << ""
            << "USD" << false << QStringList{"B02×2 Bs@20", "B02×3 USD@2"};
        // A flavour changes the notes.
        QTest::newRow("a flavour")
            << ""
            << "Bs" << true << QStringList{"B02×2 Bs@20", "B02×3 Bs@20 Fresa"};
    }

    // Each row first adds B02 twice in bolivars with no notes or flavours, then adds it three more
    // times with the row's notes, price type and flavours.
    void addingMergesEqualLines() {
        QFETCH(QString, notes);
        QFETCH(QString, priceType);
        QFETCH(bool, withFlavour);
        QFETCH(QStringList, cart);
        KioskoFeriaScreen &screen = f->openKiosk();
        const ArticuloFeria &cafe = article("B02");
        screen.addToCart(cafe, 2, {}, QStringLiteral("Bs"), {}, cafe.precioFinalBs);
        const QList<Articulo> flavours =
            withFlavour ? QList<Articulo>{flavour("S01", "Fresa")} : QList<Articulo>();
        // addToCart takes the unit price explicitly, so the price passed must match the price type
        // of the row.
        screen.addToCart(cafe, 3, notes, priceType, flavours,
                         priceType == "USD" ? cafe.precioFinalUsd : cafe.precioFinalBs);
        QCOMPARE(described(screen.cart()), cart);
        QCOMPARE(screen.cart().first().item.personId, QStringLiteral("kiosko_draft_005"));
        // cartCount sums quantities rather than lines, so it is 5 whether or not the two adds
        // merged.
        QCOMPARE(screen.cartCount(), 5);
    }

    void totalsInBolivarsAndDollars_data() {
        QTest::addColumn<QStringList>("lines"); // code:quantity:price type
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QString>("totalBs");
        QTest::addColumn<QString>("totalUsd");
        QTest::addColumn<QString>("lastUnitPrice"); // in the cart details
        // B01 2 × 11,60 = 23,20 plus B02 1 × 20,00 gives 43,20; with no dollar lines the dollar
        // total is empty and the bar shows bolivars.
        QTest::newRow("bolivars only") << QStringList{"B01:2:Bs", "B02:1:Bs"} << "Bs. 43,20"
                                       << "Bs. 43,20"
                                       << ""
                                       << "Bs. 20,00";
        // P01 3 × $4.00 = $12.00; with no bolivar lines the bolivar total is empty.
        QTest::newRow("dollars only") << QStringList{"P01:3:USD"} << "$12.00"
                                      << ""
                                      << "$12.00"
                                      << "$4.00";
        // The bar shows the dollars; the details both.
        QTest::newRow("both") << QStringList{"B01:1:Bs", "B02:2:USD"} << "$4.00"
                              << "Bs. 11,60"
                              << "$4.00"
                              << "$2.00";
    }

    void totalsInBolivarsAndDollars() {
        QFETCH(QStringList, lines);
        QFETCH(QString, bar);
        QFETCH(QString, totalBs);
        QFETCH(QString, totalUsd);
        QFETCH(QString, lastUnitPrice);
        KioskoFeriaScreen &screen = f->openKiosk();
        for (const QString &line : std::as_const(lines)) {
            // Each row entry such as "B01:2:Bs" splits into code, quantity and price type.
            const QStringList parts = line.split(':');
            const ArticuloFeria &articulo = article(parts[0].toLatin1());
            const bool usd = parts[2] == "USD";
            screen.addToCart(articulo, parts[1].toInt(), {}, parts[2], {},
                             usd ? articulo.precioFinalUsd : articulo.precioFinalBs);
        }
        QCOMPARE(screen.cartTotalText(), bar);
        QCOMPARE(screen.totalBsText(), totalBs);
        QCOMPARE(screen.totalUsdText(), totalUsd);
        // The last line's unit price is shown in its own currency, as "$2.00" for B02 when it is
        // priced in USD.
        QCOMPARE(screen.cartLinesForView().last().value<FeriaCartLineView>().unitPrice,
                 lastUnitPrice);
    }

    void soldOutAndUnavailableArticles() {
        KioskoFeriaScreen &screen = f->openKiosk();
        screen.selectStatus(int(ProductFilterStatus::todos));
        // Sold out (proad 3): refused even when added directly.
        const ArticuloFeria &jugo = article("B03");
        // Adding directly refuses a sold-out article, raises a notice and leaves the cart empty.
        screen.addToCart(jugo, 1, {}, QStringLiteral("Bs"), {}, jugo.precioFinalBs);
        QVERIFY(screen.cart().isEmpty());
        QCOMPARE(f->takeNotices(), QStringList{"El artículo Jugo no está disponible."});
        // The cards' buttons of proad 3 and 2 answer that the article is sold out; their
        // pictures and names open nothing.
        screen.pressProduct(QStringLiteral("B03"));
        // P02 (proad 2) has no badge, yet its button still answers that it is sold out.
        screen.pressProduct(QStringLiteral("P02"));
        // Opening P02 raises no notice of its own: only the two button presses appear in the list
        // below.
        screen.openProduct(QStringLiteral("P02"));
        QCOMPARE(f->takeNotices(), (QStringList{"Jugo está agotado", "Torta está agotado"}));
        // None of the three presses requested a dialog.
        QVERIFY(f->dialogs.components.isEmpty());
        // An article without options is added at once in bolivars.
        screen.pressProduct(QStringLiteral("B01"));
        QCOMPARE(described(screen.cart()), QStringList{"B01×1 Bs@11.6"});
    }

    void priceDialog_data() {
        QTest::addColumn<QString>("codart");
        // The answers come in pairs, quantity text then price type, one pair per press of the add
        // button.
        QTest::addColumn<QStringList>("answers"); // quantity text, price type; one per press
        QTest::addColumn<QStringList>("flavours");
        QTest::addColumn<QStringList>("cart");
        QTest::addColumn<QStringList>("notices");
        // The notes typed are " sin cono ".
        QTest::newRow("dollars") << "B02" << QStringList{"2", "USD"} << QStringList{}
                                 << QStringList{"B02×2 USD@2 sin cono"} << QStringList{};
        // An empty quantity text counts as 1.
        QTest::newRow("empty quantity counts 1")
            << "B02" << QStringList{"", "Bs"} << QStringList{}
            << QStringList{"B02×1 Bs@20 sin cono"} << QStringList{};
        // Without a dollar price only the bolivar price can apply.
        QTest::newRow("no dollar price") << "B01" << QStringList{"1", "USD"} << QStringList{}
                                         << QStringList{"B01×1 Bs@11.6 sin cono"} << QStringList{};
        // "0" does nothing; the next press takes the quantity typed then.
        QTest::newRow("zero stays open")
            << "B02" << QStringList{"0", "Bs", "3", "Bs"} << QStringList{}
            << QStringList{"B02×3 Bs@20 sin cono"} << QStringList{};
        // The flavours go into the notes in the order they were toggled, joined by ", " and ended
        // by ". " before the trimmed free text.
        QTest::newRow("flavours in the notes")
            << "P01" << QStringList{"1", "USD"} << QStringList{"S03", "S01"}
            << QStringList{"P01×1 USD@4 Chocolate, Fresa. sin cono"} << QStringList{};
        // Without a flavour the first press is refused; the third flavour too.
        QTest::newRow("flavours required, at most two")
            << "P01" << QStringList{"1", "Bs", "2", "Bs"} << QStringList{"S01", "S02", "S03"}
            << QStringList{"P01×2 Bs@40 Fresa, Mango. sin cono"}
            << QStringList{"Por favor, selecciona al menos un sabor",
                           "Solo puedes elegir 2 sabores"};
    }

    void priceDialog() {
        QFETCH(QString, codart);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, flavours);
        QFETCH(QStringList, cart);
        QFETCH(QStringList, notices);
        KioskoFeriaScreen &screen = f->openKiosk();
        // The flow is kept rather than awaited, so the test can answer the dialog while the flow
        // runs.
        auto flow = FeriaCatalogueProbe::showPriceDialog(screen, codart);
        const auto request = openDialog()->contentAs<PriceRequest>();
        // The dialog shows the bolivar price in the same format as formatBsFeria.
        QCOMPARE(request.priceBs,
                 formatBsFeria(FeriaCatalogueProbe::article(screen, codart).precioFinalBs));
        // Among the rows only B01 has no dollar price, so only its dialog leaves the dollar price
        // empty.
        QCOMPARE(request.priceUsd.isEmpty(), codart == "B01");
        QStringList shown;
        for (qsizetype i = 0; i < answers.size(); i += 2) {
            // Only the last pair is expected to close the dialog; every earlier pair is a press
            // that gets refused.
            const bool last = i + 2 == answers.size();
            // Flavours are chosen before the last press only.
            answerPriceDialog(answers[i], answers[i + 1], last ? flavours : QStringList(),
                              QStringLiteral(" sin cono "));
            if (last)
                break;
            // The flow takes an answer on the next turn of the event loop.
            QCoreApplication::processEvents();
            // A refused press keeps the dialog open and adds nothing; its notices are collected so
            // the order can be compared at the end.
            QVERIFY(openDialog());
            QVERIFY(screen.cart().isEmpty());
            shown << f->takeNotices();
        }
        // The flow finishes only after the accepted answer, and must close the dialog as it does.
        QTRY_VERIFY(flow.isReady());
        QVERIFY(f->shell.dialogs()->openDialogs().isEmpty());
        QCOMPARE(described(screen.cart()), cart);
        QCOMPARE(shown + f->takeNotices(), notices);
    }

    void priceDialogClosedAddsNothing() {
        KioskoFeriaScreen &screen = f->openKiosk();
        auto flow = FeriaCatalogueProbe::showPriceDialog(screen, QStringLiteral("B02"));
        // Dismissing the dialog ends the flow without adding anything to the cart.
        openDialog()->dismiss();
        QTRY_VERIFY(flow.isReady());
        QVERIFY(screen.cart().isEmpty());
    }

    void quantityNotesAndRemoval() {
        KioskoFeriaScreen &screen = f->openKiosk();
        const ArticuloFeria &helado = article("P01");
        // The two flavours are kept in the notes ahead of "sin cono".
        screen.addToCart(helado, 1, QStringLiteral("sin cono"), QStringLiteral("Bs"),
                         {flavour("S01", "Fresa"), flavour("S02", "Mango")}, helado.precioFinalBs);
        // The line id is the handle that the edit, change and update calls use.
        const int lineId = screen.cart().first().id;

        // The editor shows the free text alone and keeps the flavours in front of the new one.
        f->dialogs.answerNext<NotesRequest>(QStringLiteral("  doble  "));
        QCoro::waitFor(FeriaCatalogueProbe::editNotes(screen, lineId));
        QCOMPARE(f->dialogs.shown<NotesRequest>().note, QStringLiteral("sin cono"));
        QCOMPARE(f->dialogs.shown<NotesRequest>().desart, QStringLiteral("Helado"));
        // The answer "  doble  " is trimmed and replaces only the free text, after the kept
        // flavours.
        QCOMPARE(screen.cart().first().item.notes, QStringLiteral("Fresa, Mango. doble"));
        QCOMPARE(f->takeNotices(), QStringList{"Notas actualizadas"});
        // An empty answer leaves only the flavours, with no trailing period.
        f->dialogs.answerNext<NotesRequest>(QString());
        QCoro::waitFor(FeriaCatalogueProbe::editNotes(screen, lineId));
        QCOMPARE(screen.cart().first().item.notes, QStringLiteral("Fresa, Mango"));
        // Dismissing the editor leaves the notes unchanged.
        f->dialogs.dismissNext<NotesRequest>();
        QCoro::waitFor(FeriaCatalogueProbe::editNotes(screen, lineId));
        QCOMPARE(screen.cart().first().item.notes, QStringLiteral("Fresa, Mango"));

        // changeQuantity adds a delta to the quantity: 1 + 2 = 3.
        screen.changeQuantity(lineId, 2);
        QCOMPARE(screen.cartCount(), 3);
        // The draft is saved asynchronously, so the stored quantity is polled.
        QTRY_COMPARE(f->storedDraft(FeriaFixture::kioskDraft()).cart.first().quantity, 3);
        // updateCartItemQuantity sets the quantity outright rather than adding to it.
        screen.updateCartItemQuantity(lineId, 1);
        screen.changeQuantity(lineId, -1); // 1 − 1 removes the line
        QVERIFY(screen.cart().isEmpty());
        // An empty cart clears the draft.
        QTRY_VERIFY(!PreferenceStore::instance().contains(QStringLiteral("draft_feria_") +
                                                          FeriaFixture::kioskDraft()));
    }

    void draftIsTheOperatorsOwn() {
        {
            KioskoFeriaScreen &screen = f->openKiosk();
            // Two presses on B01 merge into one line of two units, so the stored draft holds a
            // single line.
            screen.pressProduct(QStringLiteral("B01"));
            screen.pressProduct(QStringLiteral("B01"));
            QTRY_COMPARE(f->storedDraft(FeriaFixture::kioskDraft()).cart.size(), 1);
        }
        // The same operator finds the cart again; another one starts with an empty cart.
        QTRY_COMPARE(described(f->openKiosk().cart()), QStringList{"B01×2 Bs@11.6"});
        // Operator 006 has a draft of its own, and it is empty.
        QVERIFY(f->openKiosk(FeriaFixture::cajera(QStringLiteral("006"))).cart().isEmpty());
    }

    void checkoutWithAnEmptyCartSaysSo() {
        KioskoFeriaScreen &screen = f->openKiosk();
        QCoro::waitFor(FeriaCatalogueProbe::navigateToPreOrder(screen));
        // With an empty cart no table is claimed; the operator only gets a notice.
        QCOMPARE(f->takeNotices(), QStringList{"Añade al menos un ítem antes de continuar"});
        QVERIFY(f->claimedTables().isEmpty());
    }

    // Two presses before the table arrives take one table and open one review; going back frees
    // the table and keeps the cart, and the next press takes a table anew.
    void doublePressTakesOneTableAndBackFreesIt() {
        KioskoFeriaScreen &screen = f->openKiosk();
        screen.pressProduct(QStringLiteral("B01"));
        // The first checkout starts claiming a table, and assigningTable stays true while the
        // claim runs.
        screen.checkout();
        QVERIFY(screen.assigningTable());
        // A second checkout during the claim neither claims a second table nor opens a second
        // review.
        screen.checkout();
        PreOrderFeriaScreen *review = f->review();
        QVERIFY(review);
        QCOMPARE(review->title(), QStringLiteral("Confirmar Pedido - Mesa F1"));
        QCOMPARE(f->claimedTables(), QStringList{"F1"});
        // The review is pushed over the kiosk, giving a depth of two.
        QCOMPARE(f->shell.navigator()->depth(), 2);
        QVERIFY(screen.assigningTable()); // locked while the review is open

        review->back();
        // The table is freed asynchronously after going back, so its alerta is polled in the
        // database.
        QTRY_COMPARE(f->alerta("F1"), QStringLiteral("1"));
        QTRY_VERIFY(!screen.assigningTable());
        QCOMPARE(described(screen.cart()), QStringList{"B01×1 Bs@11.6"});
        QCOMPARE(f->storedDraft(FeriaFixture::kioskDraft()).cart.size(), 1);

        // F1 was freed, so the new claim takes F1 again.
        screen.checkout();
        QVERIFY(f->review());
        QCOMPARE(f->claimedTables(), QStringList{"F1"});
    }

    void noFreeTableLeavesTheCart() {
        // Setting alerta 4 on every table with tipomesa 8, the tables the checkout draws from,
        // leaves none to claim.
        f->exec(QStringLiteral("UPDATE mesaspv SET alerta = 4 WHERE tipomesa = 8"));
        KioskoFeriaScreen &screen = f->openKiosk();
        screen.pressProduct(QStringLiteral("B01"));
        // The error message from the table query is appended to the notice after ": ".
        QCoro::waitFor(FeriaCatalogueProbe::navigateToPreOrder(screen));
        QCOMPARE(f->takeNotices(),
                 QStringList{"No se pudo encontrar una mesa de feria libre: No hay mesas de "
                             "feria libres. Por favor, libere una desde el sistema."});
        // After the failure the kiosk is unlocked, stays on top and keeps its cart.
        QVERIFY(!screen.assigningTable());
        QCOMPARE(f->shell.navigator()->top(), &screen);
        QCOMPARE(screen.cart().size(), 1);
    }

    // A sent order keeps its table; the kiosk is ready for the next customer.
    void sentOrderKeepsItsTableAndEmptiesTheCart() {
        KioskoFeriaScreen &screen = f->openKiosk();
        screen.pressProduct(QStringLiteral("B02"));
        screen.checkout();
        PreOrderFeriaScreen *review = f->review();
        QVERIFY(review);
        review->confirmOrder();
        QTRY_VERIFY(f->shell.navigator()->top() == &screen);
        QTRY_VERIFY(!screen.assigningTable());
        QVERIFY(screen.cart().isEmpty());
        QTRY_VERIFY(!PreferenceStore::instance().contains(QStringLiteral("draft_feria_") +
                                                          FeriaFixture::kioskDraft()));
        QStringList notices;
        // Notices are accumulated while polling, because other notices may come before the "sent"
        // one and takeNotices drains them all.
        QTRY_VERIFY(
            (notices += f->takeNotices())
                .contains(QStringLiteral("Pedido enviado. Listo para el siguiente cliente.")));
        // The waiting invoice row "FACTESPERA" carries the table code F1 as its CODCLI.
        QCOMPARE(f->scalar(QStringLiteral("SELECT CODCLI FROM maesfavea WHERE NROFAVE = "
                                          "'FACTESPERA'")),
                 QStringLiteral("F1"));
        // After sending, F1 keeps alerta 4, the same value that leaves no table to claim in
        // noFreeTableLeavesTheCart.
        QCOMPARE(f->alerta("F1"), QStringLiteral("4"));
        // The next sale goes to another table.
        screen.pressProduct(QStringLiteral("B01"));
        screen.checkout();
        // F1 is still held by the sent order, so the next claim takes F2.
        QCOMPARE(f->review()->title(), QStringLiteral("Confirmar Pedido - Mesa F2"));
    }

    // The operator logs out while the table is being taken: the table taken after the kiosk
    // closed is freed, not left marked as being occupied.
    void logoutWhileAssigningFreesTheTable() {
        KioskoFeriaScreen &screen = f->openKiosk();
        screen.pressProduct(QStringLiteral("B01"));
        // A second connection to the same database plays another device.
        AdminConnection otherDevice(f->base.db.name());
        // The transaction locks every table with tipomesa 8, so the kiosk's claim blocks until the
        // COMMIT.
        otherDevice.exec(QStringLiteral("START TRANSACTION; SELECT mesapvn FROM mesaspv WHERE "
                                        "tipomesa = 8 FOR UPDATE"));
        screen.checkout();
        // A lock wait shows that the kiosk's query is blocked before the logout happens.
        QTRY_VERIFY2(f->base.db.lockWaits() > 0, "the kiosk did not wait for the tables");
        // The logout confirmation is answered yes in advance.
        f->dialogs.answerNext<ConfirmRequest>(true);
        screen.logout();
        QTRY_VERIFY(!kiosk());
        // Releasing the lock lets the blocked claim finish after the kiosk has closed.
        otherDevice.exec(QStringLiteral("COMMIT"));
        // The console line shows that F1 was claimed after all, so the test then checks that it is
        // freed.
        QVERIFY(f->base.console.waitFor(QStringLiteral("DEBUG: Mesa F1 marcada y asignada.")));
        QTRY_COMPARE(f->alerta("F1"), QStringLiteral("1"));
        QVERIFY(f->claimedTables().isEmpty());
        // No review is opened for a claim that finished after the logout.
        QVERIFY(!qobject_cast<PreOrderFeriaScreen *>(f->shell.navigator()->top()));
    }

    // The menu and its tools

    void menuEntriesInOrder() {
        QStringList texts;
        // Dividers appear as "—" in the list of menu texts.
        for (const MenuEntry &entry : kioskoMenuEntries())
            texts << (entry.isDivider() ? QStringLiteral("—") : entry.text);
        QCOMPARE(texts, (QStringList{"Liberar QR de Mesa", "Liberar Mesas Ocupadas", "—",
                                     "Calendario de Reservas", "Ver Comandas", "Lista de Espera",
                                     "—", "Actualizar Productos", "Reconectar al Servidor", "—",
                                     "Cerrar Sesión"}));
    }

    void toolScreensOpenOverTheKiosk_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("title");
        QTest::newRow("calendario")
            << int(KioskoMenuAcciones::calendario) << "Calendario de Reservas";
        QTest::newRow("comandas") << int(KioskoMenuAcciones::comandas) << "Comandas";
        QTest::newRow("lista de espera")
            << int(KioskoMenuAcciones::listaEspera) << "Lista de Espera";
    }

    // Closing the tool screen comes back to the kiosk with its cart as it was.
    void toolScreensOpenOverTheKiosk() {
        QFETCH(int, action);
        QFETCH(QString, title);
        KioskoFeriaScreen &screen = f->openKiosk();
        screen.pressProduct(QStringLiteral("B01"));
        // The menu action is passed as the int value of the enum.
        screen.chooseMenuAction(action);
        QCOMPARE(f->shell.navigator()->depth(), 2);
        // QPointer becomes null once the tool screen is deleted, which lets the test wait for the
        // close.
        QPointer<Screen> tool = f->shell.navigator()->top();
        QCOMPARE(tool->title(), title);
        tool->close();
        QTRY_VERIFY(!tool);
        QCOMPARE(f->shell.navigator()->top(), &screen);
        QCOMPARE(described(screen.cart()), QStringList{"B01×1 Bs@11.6"});
    }

    // "Actualizar Productos" reads the catalogue again.
    void refreshReadsTheCatalogueAgain() {
        KioskoFeriaScreen &screen = f->openKiosk();
        // With proad set to 0, B02 drops out of the active cards, so its absence proves the
        // catalogue was read again.
        f->exec(QStringLiteral("UPDATE articulos SET proad = 0 WHERE codart = 'B02'"));
        screen.chooseMenuAction(int(KioskoMenuAcciones::actualizar));
        QTRY_COMPARE(cards(screen, 0),
                     (QStringList{"B01 [Bs. 11,60] Añadir", "P01 [$ 4.00] Elegir Opciones"}));
    }

    // Logging out asks first; then the stored login and the kiosk's draft are gone, while the
    // drafts of fair tables stay.
    void logoutForgetsTheKioskDraft() {
        // "user_rif" holds the stored login, which a confirmed logout has to remove.
        PreferenceStore::instance().setString(QStringLiteral("user_rif"), QStringLiteral("V5"));
        KioskoFeriaScreen &screen = f->openKiosk();
        screen.pressProduct(QStringLiteral("B01"));
        QTRY_COMPARE(f->storedDraft(FeriaFixture::kioskDraft()).cart.size(), 1);
        // A draft is also saved under fair table F1, using the same cart, to check that logout
        // leaves table drafts alone.
        await(DraftServiceFeria().saveDraft(
            QStringLiteral("F1"), FeriaFixture::storedDraft(FeriaFixture::kioskDraft()).cart));

        // The first logout is cancelled: the kiosk, its cart, its draft and the stored login all
        // remain.
        f->dialogs.dismissNext<ConfirmRequest>(); // Cancelar
        screen.chooseMenuAction(int(KioskoMenuAcciones::cerrarSesion));
        // scriptDone means the scripted answer was used, so the dialog was really shown.
        QTRY_VERIFY(f->dialogs.scriptDone());
        QCOMPARE(f->dialogs.shown<ConfirmRequest>().title, QStringLiteral("Cerrar Sesión"));
        QCOMPARE(f->shell.navigator()->top(), &screen);
        QCOMPARE(screen.cartCount(), 1);
        QCOMPARE(f->storedDraft(FeriaFixture::kioskDraft()).cart.size(), 1);
        QVERIFY(PreferenceStore::instance().contains(QStringLiteral("user_rif")));

        f->dialogs.answerNext<ConfirmRequest>(true);
        screen.chooseMenuAction(int(KioskoMenuAcciones::cerrarSesion));
        // After the confirmed logout the login screen is the only screen left.
        QTRY_VERIFY(qobject_cast<LoginScreen *>(f->shell.navigator()->top()));
        QCOMPARE(f->shell.navigator()->depth(), 1);
        QVERIFY(!PreferenceStore::instance().contains(QStringLiteral("user_rif")));
        // Once the kiosk's draft is gone, storedDraft gives an empty cart.
        QVERIFY(f->storedDraft(FeriaFixture::kioskDraft()).cart.isEmpty());
        QCOMPARE(f->storedDraft(QStringLiteral("F1")).cart.size(), 1);
    }

    // Two kiosks press at the same moment (a third connection holds the tables until both wait):
    // each gets a table of its own.
    void twoKiosksAtOnceGetTwoTables() {
        // A second shell with its own navigator stands in for the other kiosk; it takes ownership
        // of the screen through replaceAll.
        AppShell otherShell(homeRouting());
        auto *other = new KioskoFeriaScreen(otherShell, FeriaFixture::cajera("006"));
        otherShell.navigator()->replaceAll(other);
        KioskoFeriaScreen &screen = f->openKiosk();
        // The test waits for the second kiosk's catalogue before pressing, since the pressed
        // articles must be loaded.
        f->loaded(other);
        screen.pressProduct(QStringLiteral("B01"));
        other->pressProduct(QStringLiteral("B02"));

        AdminConnection holder(f->base.db.name());
        // The holder keeps the tables locked until both claims are waiting, so the two claims
        // really overlap.
        holder.exec(QStringLiteral(
            "START TRANSACTION; SELECT mesapvn FROM mesaspv WHERE tipomesa = 8 FOR UPDATE"));
        screen.checkout();
        other->checkout();
        // Two lock waits means both kiosks are blocked; polling allows up to 10 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(f->base.db.lockWaits(), 2, 10000);
        holder.exec(QStringLiteral("COMMIT"));

        PreOrderFeriaScreen *review = f->review();
        QVERIFY(review);
        QTRY_VERIFY(qobject_cast<PreOrderFeriaScreen *>(otherShell.navigator()->top()));
        const QString otherTitle = otherShell.navigator()->top()->title();
        QCOMPARE(QStringList({review->title(), otherTitle}).size(), 2);
        QVERIFY2(review->title() != otherTitle, qPrintable(otherTitle));
        // Together the two kiosks claimed F1 and F2, one table each.
        QCOMPARE(f->claimedTables(), (QStringList{"F1", "F2"}));
        // The second kiosk is replaced before otherShell goes out of scope at the end of the test.
        otherShell.navigator()->replaceAll(new PlaceholderScreen(otherShell, "fin"));
    }
};

QTEST_MAIN(TestKioskFlows)
#include "tst_kiosk_flows.moc"
