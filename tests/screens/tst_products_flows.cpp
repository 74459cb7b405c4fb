// The catalogue's logic against the real database, with the user's dialog answers scripted:
// filtering, the draft, flavours and notes, separate accounts, the best sellers, reconnecting and
// the hand-over to the review and back.

#include "app/dialog_requests.h"
#include "app/flavour_choice.h"
#include "app/notice_center.h"
#include "app/theme.h"
#include "screens/pre_order_screen/pre_order_arguments.h"
#include "screens/products_fixture.h"
#include "screens/products_screen/cart_rules.h"
#include "screens/products_screen/products_dialogs.h"

#include <QBuffer>
#include <QTest>

namespace {
// Only the code and description are filled in; the description is decoded as UTF-8 so accented
// names survive, and every other field keeps its default.
Articulo article(const char *codart, const char *desart = "") {
    Articulo articulo;
    articulo.codart = QLatin1String(codart);
    articulo.desart = QString::fromUtf8(desart);
    return articulo;
}

// Defaults describe a plain line for the table's general diner "M1", with no notes and no
// priority, so each data row only spells out what differs.
CartItem cartLine(const char *codart, int quantity, const char *personId = "M1",
                  const char *notes = "", bool priority = false) {
    return {.articulo = article(codart),
            .quantity = quantity,
            .notes = QString::fromUtf8(notes),
            .esPrioridad = priority,
            .personId = QLatin1String(personId)};
}

// "B01×2@M1" per line: code, quantity and diner; "!" marks a priority line.
QStringList described(const QList<CartItem> &cart) {
    // The three-argument arg() fills %3, %4 and %5 in one pass; notes follow after a space only
    // when present, e.g. cartLine("B01", 1, "M1", "sin hielo") gives "B01×1@M1 sin hielo".
    QStringList lines;
    for (const CartItem &line : cart)
        lines << QStringLiteral("%1×%2@%3%4%5")
                     .arg(line.articulo.codart)
                     .arg(line.quantity)
                     .arg(line.personId, line.notes.isEmpty() ? QString() : " " + line.notes,
                          line.esPrioridad ? QStringLiteral("!") : QString());
    return lines;
}

// Unwraps the screen's cart lines to their items so they print in the same form as plain CartItem
// lists, dropping anything else a CartLine carries such as its id.
QStringList items(const QList<CartLine> &cart) {
    QList<CartItem> lines;
    for (const CartLine &line : cart)
        lines << line.item;
    return described(lines);
}

// Encodes a solid image of the given size as JPEG in memory. The 200 × 100 pictures below are
// wider than tall, so fitting them into a 64 × 64 box yields 64 × 32.
QByteArray jpeg(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpeg");
    return bytes;
}

// One "id=name" entry per person, e.g. "M1-1=Ana", so both the account ids and the diners' names
// are compared.
QStringList names(const QList<Person> &people) {
    QStringList names;
    for (const Person &person : people)
        names << person.id + "=" + person.name;
    return names;
}
} // namespace

class TestProductsFlows : public QObject {
    Q_OBJECT

    std::optional<ProductsFixture> f;

    // Only valid between init() and cleanup(), while the fixture is engaged.
    Navigator &navigator() { return *f->shell.navigator(); }
    // The most recently opened dialog, or nullptr when none is open; callers that dereference it
    // rely on a dialog being up.
    DialogRequest *openDialog() {
        const QList<DialogRequest *> open = f->shell.dialogs()->openDialogs();
        return open.isEmpty() ? nullptr : open.last();
    }
    // Reads the content of the topmost dialog as the given request type; openDialog() must not be
    // null here.
    template<DialogFamily Request>
    Request openRequest() {
        return openDialog()->contentAs<Request>();
    }
    // The best sellers the open carousel offers, once they are in.
    QStringList offeredCodes() {
        // qWaitFor gives up after its default timeout; returning a marker then makes the caller's
        // comparison fail with a readable value rather than compare a half-loaded list.
        BestSellers *bestSellers = openRequest<RecommendationsRequest>().bestSellers;
        if (!QTest::qWaitFor([bestSellers] { return !bestSellers->loading(); }))
            return {QStringLiteral("<still loading>")};
        QStringList codes;
        for (const QVariant &card : bestSellers->cardsForView())
            codes << card.value<RecommendationCardData>().codart;
        return codes;
    }
    // Adds `quantity` of `codart` through the add dialog with `flavours` chosen and `note`.
    void addThroughDialog(const char *codart, int quantity, const QStringList &flavours,
                          const QString &note) {
        // The flow stays suspended on the add dialog until it is answered, so the request can be
        // inspected and its flavours toggled before answering.
        auto flow = ProductsScreenProbe::showAddDialog(*f->screen, QLatin1String(codart));
        FlavourChoice *choice = openRequest<AddProductRequest>().flavours;
        // Flavours are picked only after the list has loaded, since toggling a code that is not
        // among the loaded groups selects nothing.
        if (openRequest<AddProductRequest>().withFlavours) {
            QTRY_COMPARE(choice->loadState(), LoadState::Ready);
            for (const QString &flavour : flavours)
                choice->toggle(flavour);
        }
        openDialog()->answer(
            QVariant::fromValue(AddProductAnswer{.quantity = quantity, .note = note}));
        // The answer is taken on a later event-loop turn, so the flow is polled rather than
        // checked at once.
        QTRY_VERIFY(flow.isReady());
    }

private slots:
    // A fresh fixture per test function, so database changes, dialog scripts and notices never
    // leak between tests.
    void init() { f.emplace(); }
    void cleanup() { f.reset(); }

    void catalogueFiltersByTextLineAndStatus_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("line"); // into the line options: 0 all, 1 CALIENTES, 2 FRIAS
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("shown");
        // Data columns hold plain ints, so the filter enum is converted once here.
        const int activos = int(ProductFilterStatus::activos);
        const int agotados = int(ProductFilterStatus::agotados);
        const int todos = int(ProductFilterStatus::todos);
        QTest::newRow("active, every tab")
            << "" << 0 << activos << 0 << QStringList{"B01", "B02", "P01"};
        QTest::newRow("by name") << "AGUA" << 0 << activos << 0 << QStringList{"B01"};
        // Lowercase "b0" still matches codes, so the search ignores case; B03 is absent because it
        // is sold out and only active articles are shown.
        QTest::newRow("by code only") << "b0" << 0 << activos << 0 << QStringList{"B01", "B02"};
        QTest::newRow("nothing found") << "pizza" << 0 << activos << 0 << QStringList{};
        QTest::newRow("line") << "" << 2 << activos << 0 << QStringList{"B01", "P01"};
        QTest::newRow("sold out") << "" << 0 << agotados << 0 << QStringList{"B03"};
        // Switching to every status brings in B03 and P02, which no active row shows.
        QTest::newRow("proad 2 only under Todos")
            << "" << 0 << todos << 0 << QStringList{"B01", "B02", "B03", "P01", "P02"};
        QTest::newRow("one category") << "" << 0 << todos << 2 << QStringList{"P01", "P02"};
        // All four filters combine: text "u", the second line, every status and the first category
        // tab.
        QTest::newRow("all filters") << "u" << 2 << todos << 1 << QStringList{"B01", "B03"};
    }

    void catalogueFiltersByTextLineAndStatus() {
        QFETCH(QString, search);
        QFETCH(int, line);
        QFETCH(int, status);
        QFETCH(int, tab);
        QFETCH(QStringList, shown);
        ProductsScreen &screen = f->open();
        // f->open() returns only after loading, so the state is already settled.
        QCOMPARE(screen.loadState(), LoadState::Ready);
        QCOMPARE(screen.tabs(), (QStringList{"Todos", "BEBIDAS", "POSTRES"}));
        QCOMPARE(screen.lineOptions(), (QStringList{"Todas", "CALIENTES", "FRIAS"}));
        const QList<ProductCardData> &cards = screen.page(0)->cards();
        QCOMPARE(cards.first().desart, QStringLiteral("Agua"));
        // The grid lists Agua first with the flat "Añadir" action, while the last card (Helado)
        // offers options because it takes flavours.
        QCOMPARE(cards.first().price, QStringLiteral("Bs 11,60")); // 10 with 16 % tax
        QCOMPARE(cards.first().actionText, QStringLiteral("Añadir"));
        QCOMPARE(cards.last().actionText, QStringLiteral("Elegir Opciones")); // Helado
        screen.selectStatus(int(ProductFilterStatus::todos)); // every grid changes twice
        screen.setSearch(search);
        screen.selectLine(line);
        screen.selectStatus(status);
        // shownCodes(tab) reads the given tab's grid, so this checks that search, line and status
        // all reach it.
        QCOMPARE(f->shownCodes(tab), shown);
        QCOMPARE(screen.selectedLine(), line);
    }

    // An empty catalogue is its own state, not a failure.
    void emptyCatalogueAndFailedLoad() {
        f->exec(QStringLiteral("DELETE FROM articulos; DELETE FROM grupos"));
        ProductsScreen &screen = f->open();
        QCOMPARE(screen.loadState(), LoadState::Empty);

        // With the categories table renamed, the reconnect's category query fails, exercising the
        // failed state and its notice.
        f->exec(QStringLiteral("RENAME TABLE grupos TO grupos_fuera"));
        QCoro::waitFor(ProductsScreenProbe::reconnect(screen));
        QCOMPARE(screen.loadState(), LoadState::Failed);
        QVERIFY2(screen.failureText().startsWith(QStringLiteral("Error al obtener categorías: ")),
                 qPrintable(screen.failureText()));
        QStringList notices = f->takeNotices();
        QCOMPARE(notices.size(), 1); // "Reconectando..." is gone
        QVERIFY2(notices.first().startsWith(
                     QStringLiteral("Error al reconectar: Error al obtener categorías: ")),
                 qPrintable(notices.first()));
        // The notice shows the error text without an exception-type prefix, unlike the separation
        // error dialog in failedSeparationKeepsTheOneDiner.
        QVERIFY(!notices.first().contains(QStringLiteral("Exception: ")));

        // Restores the table and seeds one group with one article, so the next reconnect succeeds
        // with exactly B01.
        f->exec(QStringLiteral("RENAME TABLE grupos_fuera TO grupos;"
                               "INSERT INTO grupos (idgru, codgru) VALUES (1, 'BEBIDAS');"
                               "INSERT INTO articulos (codart, desart, codgru, proad) VALUES "
                               "('B01', 'Agua', 'BEBIDAS', 1)"));
        QCoro::waitFor(ProductsScreenProbe::reconnect(screen));
        QCOMPARE(f->takeNotices(), QStringList{"Reconexión exitosa"});
        QCOMPARE(screen.loadState(), LoadState::Ready);
        QCOMPARE(f->shownCodes(), QStringList{"B01"});
    }

    void equalLinesMergeForReview_data() {
        QTest::addColumn<QList<CartItem>>("cart");
        QTest::addColumn<QStringList>("merged");
        QTest::newRow("same article, diner and notes")
            << QList<CartItem>{cartLine("B01", 1), cartLine("B02", 1), cartLine("B01", 2)}
            << QStringList{"B01×3@M1", "B02×1@M1"};
        // Lines merge regardless of priority, and the merged line carries the first one's flag.
        QTest::newRow("priority differs: the first keeps its flag")
            << QList<CartItem>{cartLine("B01", 1, "M1", "", true), cartLine("B01", 1)}
            << QStringList{"B01×2@M1!"};
        QTest::newRow("another diner")
            << QList<CartItem>{cartLine("B01", 1), cartLine("B01", 1, "M1-1")}
            << QStringList{"B01×1@M1", "B01×1@M1-1"};
        QTest::newRow("other notes")
            << QList<CartItem>{cartLine("B01", 1, "M1", "sin hielo"), cartLine("B01", 1)}
            << QStringList{"B01×1@M1 sin hielo", "B01×1@M1"};
    }

    // Merging joins lines with the same article, diner and notes, keeping the first line's
    // position.
    void equalLinesMergeForReview() {
        QFETCH(QList<CartItem>, cart);
        QFETCH(QStringList, merged);
        QCOMPARE(described(mergedForReview(cart)), merged);
        // Merging never changes the unit count: the first row has 1 + 1 + 2 = 4 units before and 3
        // + 1 after.
        QCOMPARE(cartUnits(cart), cartUnits(mergedForReview(cart)));
    }

    void draftIsReadOnlyForANewOrderWithoutCart_data() {
        QTest::addColumn<bool>("newOrder");
        QTest::addColumn<QList<CartItem>>("given");
        QTest::addColumn<QList<Person>>("storedPeople");
        QTest::addColumn<QStringList>("cart");
        QTest::addColumn<QStringList>("people");
        QTest::addColumn<bool>("drafted"); // changes are saved
        // The table's general diner plus one separate account.
        const QList<Person> diners{{"M1", "General"}, {"M1-1", "Ana"}};
        QTest::newRow("new order")
            << true << QList<CartItem>{} << diners << QStringList{"B02×2@M1-1"}
            << QStringList{"M1=General", "M1-1=Ana"} << true;
        // A draft stored without diners falls back to General alone, though its line stays on
        // M1-1.
        QTest::newRow("draft without diners")
            << true << QList<CartItem>{} << QList<Person>{} << QStringList{"B02×2@M1-1"}
            << QStringList{"M1=General"} << true;
        // A cart handed in replaces the stored draft; delivery data is then not offered.
        QTest::newRow("cart handed in")
            << true << QList<CartItem>{cartLine("P02", 1)} << diners << QStringList{"P02×1@M1"}
            << QStringList{"M1=General"} << true;
        // An existing order neither loads the draft nor saves to it.
        QTest::newRow("existing order") << false << QList<CartItem>{} << diners << QStringList{}
                                        << QStringList{"M1=General"} << false;
    }

    void draftIsReadOnlyForANewOrderWithoutCart() {
        QFETCH(bool, newOrder);
        QFETCH(QList<CartItem>, given);
        QFETCH(QList<Person>, storedPeople);
        QFETCH(QStringList, cart);
        QFETCH(QStringList, people);
        QFETCH(bool, drafted);
        // Seeds a stored draft with Ana's two B02, a delivery note and the row's diners before the
        // screen opens.
        await(DraftService().saveDraft(ProductsFixture::mesa, {cartLine("B02", 2, "M1-1")},
                                       QStringLiteral("Nombre: Rosa"), storedPeople));
        ProductsScreen &screen = f->open({.newOrder = newOrder, .cart = given});
        QCOMPARE(items(screen.cart()), cart);
        QCOMPARE(names(screen.people()), people);
        // Delivery data comes only with a new order that received no cart.
        QCOMPARE(screen.deliveryInfo().has_value(), newOrder && given.isEmpty());
        // Accounts can be separated only on a new order that still has a single diner.
        QCOMPARE(screen.canSeparateAccounts(), newOrder && people.size() == 1);
        // With several diners each add asks who it is for, so the answer is scripted beforehand.
        if (people.size() > 1)
            f->dialogs.answerNext<ChoiceRequest>(QStringLiteral("M1"));

        QCoro::waitFor(ProductsScreenProbe::quickAdd(screen, QStringLiteral("B01")));
        const QStringList afterAdd = QStringList(cart) << "B01×1@M1";
        QCOMPARE(items(screen.cart()), afterAdd);
        // When changes are not saved, the stored draft keeps exactly the seeded line.
        const QStringList stored = drafted ? afterAdd : QStringList{"B02×2@M1-1"};
        // The draft is written after the add returns, so it is polled.
        QTRY_COMPARE(described(f->storedDraft().cart), stored);
        if (drafted)
            QCOMPARE(names(f->storedDraft().people), people);
    }

    void flavourChoiceKeepsTheLimit_data() {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<QString>("prompt");
        // With a limit of two, the third tap is refused and a warning notice says so.
        QTest::newRow("two") << 2 << QStringList{"S01", "S02", "S03"} << QStringList{"S01", "S02"}
                             << QStringList{"Solo puedes elegir 2 sabores"}
                             << "Elige hasta 2 sabores:";
        // The prompt keeps the plural "sabores" even for one, while the notice uses the singular.
        QTest::newRow("one") << 1 << QStringList{"S02", "S01"} << QStringList{"S02"}
                             << QStringList{"Solo puedes elegir 1 sabor"}
                             << "Elige hasta 1 sabores:";
        // A limit of 0 means no limit: every tap is kept in tap order and the prompt says
        // "varios".
        QTest::newRow("no limit, in the order chosen")
            << 0 << QStringList{"S03", "S01", "S02"} << QStringList{"S03", "S01", "S02"}
            << QStringList{} << "Elige hasta varios sabores:";
        // Tapping S01 again unselects it, freeing room for S03 without any notice.
        QTest::newRow("a second tap drops it")
            << 2 << QStringList{"S01", "S02", "S01", "S03"} << QStringList{"S02", "S03"}
            << QStringList{} << "Elige hasta 2 sabores:";
        // A code that is in no group is ignored.
        QTest::newRow("unknown flavour")
            << 2 << QStringList{"X"} << QStringList{} << QStringList{} << "Elige hasta 2 sabores:";
    }

    void flavourChoiceKeepsTheLimit() {
        QFETCH(int, limit);
        QFETCH(QStringList, taps);
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, notices);
        QFETCH(QString, prompt);
        NoticeCenter center;
        FlavourChoice choice(limit, center);
        // The choice stays Loading until its groups are set.
        QCOMPARE(choice.loadState(), LoadState::Loading);
        choice.setGroups({{QStringLiteral("FRUTAS"), {article("S01", "Fresa"), article("S02")}},
                          {QStringLiteral("Otros"), {article("S03")}}});
        QCOMPARE(choice.prompt(), prompt);
        for (const QString &tap : taps)
            choice.toggle(tap);
        QStringList codes;
        for (const Articulo &flavour : choice.chosen())
            codes << flavour.codart;
        QCOMPARE(codes, chosen);
        // The warning colour is checked only when a notice was expected.
        if (!notices.isEmpty())
            QCOMPARE(center.color(), palette::warning);
        QCOMPARE(takeNotices(center), notices);
        const auto groups = choice.groupsForView();
        // The first group's first chip is S01; its selected flag must follow the choice.
        QCOMPARE(groups.first().value<FlavourGroupView>().chips.first().selected,
                 chosen.contains(QStringLiteral("S01")));
    }

    void flavourGroupsAndTheirHeadings() {
        NoticeCenter center;
        FlavourChoice choice(0, center);
        const auto headings = [&choice] {
            QStringList headings;
            for (const QVariant &group : choice.groupsForView())
                headings << group.value<FlavourGroupView>().heading;
            return headings;
        };
        // A lone group shows no heading; headings appear once there are two groups.
        choice.setGroups({{QStringLiteral("Otros"), {article("S03")}}});
        QCOMPARE(headings(), QStringList{""});
        choice.setGroups({{QStringLiteral("FRUTAS"), {article("S01")}},
                          {QStringLiteral("Otros"), {article("S03")}}});
        QCOMPARE(headings(), (QStringList{"FRUTAS", "Otros"}));
        // An empty group list makes the choice Empty, with its own message.
        choice.setGroups({});
        QCOMPARE(choice.loadState(), LoadState::Empty);
        QCOMPARE(choice.emptyText(), QStringLiteral("No hay sabores disponibles."));
        // After a failure the empty text switches to the load-failure message.
        choice.setFailed();
        QCOMPARE(choice.emptyText(), QStringLiteral("No se pudieron cargar los sabores."));
    }

    // P01 (Helado) takes flavours, up to two, grouped as FRUTAS and Otros.
    void addDialogTakesFlavoursQuantityAndNote() {
        ProductsScreen &screen = f->open();
        auto flow = ProductsScreenProbe::showAddDialog(screen, QStringLiteral("P01"));
        DialogRequest *dialog = openDialog();
        const auto request = openRequest<AddProductRequest>();
        QCOMPARE(request.desart, QStringLiteral("Helado"));
        FlavourChoice *choice = request.flavours;
        QTRY_COMPARE(choice->loadState(), LoadState::Ready);
        QCOMPARE(choice->prompt(), QStringLiteral("Elige hasta 2 sabores:"));
        QStringList groupNames;
        for (const QVariant &group : choice->groupsForView())
            groupNames << group.value<FlavourGroupView>().heading;
        QCOMPARE(groupNames, (QStringList{"FRUTAS", "Otros"}));

        // Without a flavour: said, and the dialog stays.
        dialog->answer(QVariant::fromValue(AddProductAnswer{.quantity = 1}));
        QCOMPARE(f->awaitNotices(), QStringList{"Por favor, selecciona al menos un sabor"});
        QVERIFY(!dialog->isClosed());
        // A quantity of 0: nothing happens.
        choice->toggle(QStringLiteral("S03"));
        choice->toggle(QStringLiteral("S01"));
        // A zero quantity is ignored: nothing is added and the dialog stays open.
        dialog->answer(QVariant::fromValue(AddProductAnswer{.quantity = 0}));
        // The flow takes an answer on the next turn of the event loop.
        QCoreApplication::processEvents();
        QVERIFY(!dialog->isClosed());
        QVERIFY(screen.cart().isEmpty());

        // The note is trimmed and put after the flavours in the order chosen: S03 then S01 gives
        // "Chocolate, Fresa. sin azúcar".
        dialog->answer(
            QVariant::fromValue(AddProductAnswer{.quantity = 2, .note = "  sin azúcar "}));
        QTRY_VERIFY(flow.isReady());
        QCOMPARE(items(screen.cart()), QStringList{"P01×2@M1 Chocolate, Fresa. sin azúcar"});
        // The line also keeps the chosen flavour articles themselves, not only their names in the
        // notes.
        QCOMPARE(f->line(0).selectedFlavors.size(), 2);
        QTRY_COMPARE(f->storedDraft().cart.size(), 1);

        // The close button adds nothing.
        f->dialogs.dismissNext<AddProductRequest>();
        // The dismissal is scripted before the dialog opens, so the whole flow can be awaited at
        // once.
        QCoro::waitFor(ProductsScreenProbe::showAddDialog(screen, QStringLiteral("B01")));
        QCOMPARE(screen.cart().size(), 1);
    }

    void notesDialogEditsOnlyTheFreeNote_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("notes");
        // The typed note is trimmed and rebuilt after the flavours; a blank note leaves only the
        // flavours, with no trailing ". ".
        QTest::newRow("another note") << " con crema "
                                      << "Fresa, Mango. con crema";
        QTest::newRow("no note") << "  "
                                 << "Fresa, Mango";
    }

    void notesDialogEditsOnlyTheFreeNote() {
        QFETCH(QString, typed);
        QFETCH(QString, notes);
        ProductsScreen &screen = f->open();
        // Fresa and Mango are S01 and S02, chosen in that order.
        addThroughDialog("P01", 1, {"S01", "S02"}, QStringLiteral("sin azúcar"));
        QCOMPARE(f->line(0).notes, QStringLiteral("Fresa, Mango. sin azúcar"));

        f->dialogs.answerNext<NotesRequest>(typed);
        QCoro::waitFor(ProductsScreenProbe::editNotes(screen, screen.cart().first().id));
        // The dialog was filled with the free note alone, without the flavour names that prefix
        // the line's notes.
        const auto shown = f->dialogs.shown<NotesRequest>(1);
        QCOMPARE(shown.desart, QStringLiteral("Helado"));
        QCOMPARE(shown.note, QStringLiteral("sin azúcar"));
        QCOMPARE(f->line(0).notes, notes);
        // Editing notes leaves the quantity untouched.
        QCOMPARE(f->line(0).quantity, 1);
        // The confirmation notice lasts one second.
        QCOMPARE(f->shell.notices()->current()->duration, std::chrono::milliseconds(1000));
        QCOMPARE(f->takeNotices(), QStringList{"Notas actualizadas"});
        QTRY_COMPARE(f->storedDraft().cart.value(0).notes, notes);
    }

    void cartSheetChangesLinesByTheirNumber() {
        ProductsScreen &screen = f->open();
        // Two quick adds of the same article make two separate lines; lines are merged only for
        // the review.
        QCoro::waitFor(ProductsScreenProbe::quickAdd(screen, QStringLiteral("B01")));
        QCoro::waitFor(ProductsScreenProbe::quickAdd(screen, QStringLiteral("B01")));
        const int first = screen.cart().at(0).id;
        const int second = screen.cart().at(1).id;
        QCOMPARE(screen.cartCount(), 2);
        // Two lines of Agua at Bs 11,60 each give Bs 23,20.
        QCOMPARE(screen.cartTotalText(), QStringLiteral("Bs 23,20"));
        // Changes address a line by its id, so the second line alone goes to 2.
        screen.changeQuantity(second, 1);
        QCOMPARE(items(screen.cart()), (QStringList{"B01×1@M1", "B01×2@M1"}));
        screen.changeQuantity(first, -1); // to 0: gone
        QCOMPARE(items(screen.cart()), QStringList{"B01×2@M1"});
        screen.changeQuantity(first, 1); // a late tap on the line that went
        // Removing the last line empties the cart whatever its quantity.
        screen.removeLine(second);
        QVERIFY(screen.cart().isEmpty());
        // An empty cart without delivery data leaves no draft.
        QTRY_VERIFY(!await(DraftService().hasDraft(ProductsFixture::mesa)));

        // "Siguiente" with an empty cart only warns; the review is not pushed.
        screen.next();
        QCOMPARE(f->takeNotices(), QStringList{"Añade al menos un ítem antes de continuar"});
        QCOMPARE(navigator().top(), &screen);
    }

    void separateAccountsGiveTheTableItsDiners() {
        ProductsScreen &screen = f->open();
        QVERIFY(screen.canSeparateAccounts());
        // Names that are all blank are refused with a notice and the dialog stays open for another
        // answer.
        f->dialogs.answerNext<SeparateAccountsRequest>(QStringList{" ", ""});
        auto flow = ProductsScreenProbe::separateAccounts(screen);
        QCOMPARE(f->awaitNotices(), QStringList{"Debe añadir al menos un nombre"});
        QVERIFY(openDialog());
        // Names are trimmed and blanks dropped; the remaining ones get ids M1-1, M1-2 in the order
        // given.
        openDialog()->answer(QStringList{" Ana ", "   ", "Luis"});
        QTRY_VERIFY(flow.isReady());
        QVERIFY(!openDialog());
        QCOMPARE(names(screen.people()), (QStringList{"M1=General", "M1-1=Ana", "M1-2=Luis"}));
        // Each separate account is stored as a row whose origen_mesapvn is the table and whose
        // permesapv is the name.
        QCOMPARE(f->scalar(QStringLiteral("SELECT GROUP_CONCAT(permesapv ORDER BY mesapvn) FROM "
                                          "mesaspv WHERE origen_mesapvn = 'M1'")),
                 QStringLiteral("Ana,Luis"));
        QCOMPARE(f->shell.notices()->color(), palette::information);
        QCOMPARE(f->takeNotices(), QStringList{"Cuentas separadas activadas"});
        // After separating, the screen has several diners and no longer offers to separate again.
        QVERIFY(screen.severalDiners());
        QVERIFY(!screen.canSeparateAccounts());
        QVERIFY(!screen.creatingAccounts());

        // Every add asks who for; leaving the question adds nothing.
        f->dialogs.dismissNext<ChoiceRequest>();
        QCoro::waitFor(ProductsScreenProbe::quickAdd(screen, QStringLiteral("B01")));
        QVERIFY(screen.cart().isEmpty());
        f->dialogs.answerNext<ChoiceRequest>(QStringLiteral("M1-2"));
        QCoro::waitFor(ProductsScreenProbe::quickAdd(screen, QStringLiteral("B01")));
        QCOMPARE(items(screen.cart()), QStringList{"B01×1@M1-2"});
        QTRY_COMPARE(names(f->storedDraft().people), names(screen.people()));
        // The second diner question shown, i.e. the one answered with M1-2.
        const auto asked = f->dialogs.shown<ChoiceRequest>(2);
        QCOMPARE(asked.title, QStringLiteral("Asignar a:"));
        QStringList options;
        for (const ChoiceOption &option : asked.options)
            options << option.text;
        QCOMPARE(options, (QStringList{"General", "Ana", "Luis"}));
        QCOMPARE(screen.cartLinesForView().first().value<CartLineView>().dinerName,
                 QStringLiteral("Luis"));
    }

    void failedSeparationKeepsTheOneDiner() {
        ProductsScreen &screen = f->open();
        // The trigger refuses only Luis, so Ana's account is created before the failure.
        f->exec(QStringLiteral("CREATE TRIGGER bloqueo BEFORE INSERT ON mesaspv FOR EACH ROW "
                               "IF NEW.permesapv = 'Luis' THEN SIGNAL SQLSTATE '45000' SET "
                               "MESSAGE_TEXT = 'mesa bloqueada'; END IF"));
        f->dialogs.answerNext<SeparateAccountsRequest>(QStringList{"Ana", "Luis"});
        // The error dialog is scripted to be acknowledged, so the flow can finish.
        f->dialogs.answerNext<MessageRequest>(true);
        QCoro::waitFor(ProductsScreenProbe::separateAccounts(screen));
        const auto shown = f->dialogs.shown<MessageRequest>(1);
        QCOMPARE(shown.title, QStringLiteral("Error al Crear Cuentas"));
        // Unlike the reconnect notice, this message keeps the "Exception: " prefix of the error.
        QVERIFY2(shown.message.startsWith(
                     QStringLiteral("No se pudieron crear las cuentas separadas: Exception: ")),
                 qPrintable(shown.message));
        QVERIFY(shown.message.contains(QStringLiteral("mesa bloqueada")));
        // The screen keeps its single diner although Ana's row was written.
        QCOMPARE(names(screen.people()), QStringList{"M1=General"});
        QVERIFY(!screen.creatingAccounts());
        QVERIFY(screen.canSeparateAccounts());
        // The account made before the failure stays.
        QCOMPARE(f->scalar(QStringLiteral("SELECT COUNT(*) FROM mesaspv WHERE origen_mesapvn = "
                                          "'M1'")),
                 QStringLiteral("1"));
    }

    void bestSellersOfTheTabOnScreen() {
        // Sales recorded under another table: B03 9, B02 5, P02 3 and B01 1 units.
        f->exec(QStringLiteral("INSERT INTO detafavea (CODCLI, NROFAVE, CODART, CANVEN) VALUES "
                               "('M9', 'FACTESPERA', 'B02', 5), ('M9', 'FACTESPERA', 'B03', 9),"
                               "('M9', 'FACTESPERA', 'P02', 3), ('M9', 'FACTESPERA', 'B01', 1)"));
        ProductsScreen &screen = f->open();
        // Under "Todos", the whole catalogue's; the sold-out Jugo is not offered.
        auto all = ProductsScreenProbe::showRecommendations(screen);
        // Offered by units sold, most first: B02 (5), P02 (3), B01 (1).
        QCOMPARE(offeredCodes(), (QStringList{"B02", "P02", "B01"}));
        openDialog()->answer(QStringLiteral("B01"));
        QTRY_VERIFY(all.isReady());
        QVERIFY(!openDialog());
        // Added from the article's full record: its tax type is right (the best-seller row has
        // none).
        QCOMPARE(items(screen.cart()), QStringList{"B01×1@M1"});
        QCOMPARE(f->line(0).articulo.iva, 2.0);
        // Bs 11,60 is the price 10 with 16 % tax, as on the catalogue card.
        QCOMPARE(f->line(0).articulo.preciop, 11.6);

        // Tab 2 is POSTRES, so only its best seller is offered.
        screen.selectTab(2);
        auto postres = ProductsScreenProbe::showRecommendations(screen);
        QCOMPARE(offeredCodes(), QStringList{"P02"});
        // Dismissing the carousel adds nothing.
        openDialog()->dismiss();
        QTRY_VERIFY(postres.isReady());
        QCOMPARE(screen.cart().size(), 1);

        // Nothing sold in the group: no carousel.
        f->exec(QStringLiteral("DELETE FROM detafavea WHERE CODART = 'P02'"));
        auto none = ProductsScreenProbe::showRecommendations(screen);
        // With no sales in the group, a message dialog is shown instead of the carousel.
        QTRY_COMPARE(f->dialogs.components.last(), QStringLiteral("MessageDialog"));
        const auto message = openRequest<MessageRequest>();
        QCOMPARE(message.title, QStringLiteral("Sin Recomendaciones"));
        QCOMPARE(message.message, QStringLiteral("No hay recomendaciones disponibles."));
        openDialog()->answer(true);
        QTRY_VERIFY(none.isReady());
    }

    // Choosing an article that takes flavours from the carousel leads to the add dialog rather
    // than a direct add.
    void bestSellerWithFlavoursOpensTheAddDialog() {
        f->exec(QStringLiteral("INSERT INTO detafavea (CODCLI, NROFAVE, CODART, CANVEN) VALUES "
                               "('M9', 'FACTESPERA', 'P01', 2)"));
        ProductsScreen &screen = f->open();
        auto flow = ProductsScreenProbe::showRecommendations(screen);
        QTRY_VERIFY(!openRequest<RecommendationsRequest>().bestSellers->loading());
        openDialog()->answer(QStringLiteral("P01"));
        // components records every dialog shown, in order.
        QTRY_COMPARE(f->dialogs.components,
                     (QStringList{"RecommendationsDialog", "AddProductDialog"}));
        QTRY_COMPARE(f->shell.dialogs()->openDialogs().size(), 1); // the carousel has gone
        openDialog()->dismiss();
        QTRY_VERIFY(flow.isReady());
    }

    // JPEG pictures for three articles; P01 has none.
    void picturesAreFetchedWhileWantedAndKeptWithinTheirBudget() {
        for (const char *codart : {"B01", "B02", "B03"})
            f->addPicture(QLatin1String(codart), jpeg(200, 100));
        // Room for one picture of 64 × 32 pixels and a half.
        ProductPictures pictures(
            {.cacheBytes = 64 * 32 * 4 * 3 / 2, .parallelFetches = 1, .box = {64, 64}});
        pictures.acquire(QStringLiteral("P01")); // no picture: starts at once
        pictures.acquire(QStringLiteral("B01"));
        pictures.acquire(QStringLiteral("B02"));
        pictures.acquire(QStringLiteral("B03"));
        pictures.release(QStringLiteral("B01")); // scrolled away before its turn: never fetched
        QTRY_COMPARE(pictures.status(QStringLiteral("B02")), ProductPictures::Ready);
        QCOMPARE(pictures.status(QStringLiteral("P01")), ProductPictures::Missing);
        QCOMPARE(pictures.status(QStringLiteral("B03")), ProductPictures::Ready);
        // Only P01, B02 and B03 were fetched.
        QCOMPARE(pictures.fetchesStarted(), 3);
        // The 200 × 100 picture is scaled into the 64 × 64 box keeping its proportions.
        QCOMPARE(pictures.image(QStringLiteral("B03")).size(), QSize(64, 32));

        // Shown pictures stay; of those no longer shown, the least recently shown goes first.
        QCOMPARE(pictures.heldBytes(), 2 * 64 * 32 * 4);
        pictures.release(QStringLiteral("B02"));
        pictures.release(QStringLiteral("B03"));
        // Releasing B02 and then B03 puts them over budget; B02, released first, is dropped,
        // leaving 8192 bytes.
        QCOMPARE(pictures.heldBytes(), 64 * 32 * 4);
        QCOMPARE(pictures.status(QStringLiteral("B02")), ProductPictures::Loading); // forgotten
        QCOMPARE(pictures.status(QStringLiteral("B03")), ProductPictures::Ready);
        pictures.release(QStringLiteral("P01"));
        // An article without a picture stays Missing after release.
        QCOMPARE(pictures.status(QStringLiteral("P01")), ProductPictures::Missing);
        // Asked again, a kept picture is not fetched again.
        pictures.acquire(QStringLiteral("B03"));
        // B03 is served from what is kept, so the fetch count stays at 3.
        QCOMPARE(pictures.fetchesStarted(), 3);
    }

    void reviewHandsTheCartBack() {
        ProductsScreen &screen = f->open();
        QCoro::waitFor(ProductsScreenProbe::quickAdd(screen, QStringLiteral("B01")));
        QCoro::waitFor(ProductsScreenProbe::quickAdd(screen, QStringLiteral("B01")));
        // The review flow stays pending until the review is popped.
        auto review = ProductsScreenProbe::goToReview(screen);
        // The review is pushed asynchronously, so the top is polled.
        QTRY_VERIFY(navigator().top() != &screen);
        // A second "Siguiente" while the review is up opens nothing.
        QCoro::waitFor(ProductsScreenProbe::goToReview(screen));
        // The second "Siguiente" pushed nothing; the stack still holds a single review.
        QCOMPARE(navigator().depth(), 3);

        // What the review hands back replaces the cart, the diners and the observation.
        const ReviewHandBack back{.cart = {cartLine("B02", 3, "M1-1")},
                                  .people = {{"M1", "General"}, {"M1-1", "Ana"}},
                                  .observacion = QStringLiteral("Sin prisa")};
        navigator().pop(QVariant::fromValue(back));
        QTRY_VERIFY(review.isReady());
        QCOMPARE(items(screen.cart()), QStringList{"B02×3@M1-1"});
        QCOMPARE(names(screen.people()), (QStringList{"M1=General", "M1-1=Ana"}));
        QVERIFY(screen.severalDiners());
        // The returned cart is saved as the new draft.
        QTRY_COMPARE(described(f->storedDraft().cart), QStringList{"B02×3@M1-1"});

        // Back without a result: nothing changes.
        auto again = ProductsScreenProbe::goToReview(screen);
        QTRY_VERIFY(navigator().top() != &screen);
        navigator().pop();
        QTRY_VERIFY(again.isReady());
        QCOMPARE(items(screen.cart()), QStringList{"B02×3@M1-1"});

        // Everything sent: the draft goes.
        auto last = ProductsScreenProbe::goToReview(screen);
        QTRY_VERIFY(navigator().top() != &screen);
        // Returning the diners with no cart means everything was sent, so the cart empties.
        navigator().pop(QVariant::fromValue(ReviewHandBack{.people = back.people}));
        QTRY_VERIFY(last.isReady());
        QVERIFY(screen.cart().isEmpty());
        // With no cart and no delivery data, the table's draft is removed.
        QTRY_VERIFY(!await(DraftService().hasDraft(ProductsFixture::mesa)));
    }
};

QTEST_MAIN(TestProductsFlows)
#include "tst_products_flows.moc"
