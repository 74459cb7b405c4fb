// The table floor's real view, rendered offscreen: the cards for the table states, the pulse,
// the grid's columns, and clicking through cards, chips, dialogs and the menu.

#include "app/theme.h"
#include "screens/floor_fixture.h"
#include "support/program_window.h"
#include "support/quick_items.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>

namespace {
// A table of kind `kind` (the `tipomesa` codes: 2 delivery, 3 open, 8 fair, 9 courtesy).
MesaPv mesaOf(int alerta, int kind, bool ocupada, int reserva, const QString &origen = {}) {
    // Each flag is derived from the two codes, so one row's alerta and kind always give a matching
    // set. For example, alerta 3 and kind 8 set isPreCuenta and isFeria and leave the rest false.
    // The code is always "M1", which the card tests read back as mesaCode.
    MesaPv mesa;
    mesa.mesapvn = QStringLiteral("M1");
    mesa.alerta = alerta;
    mesa.isPendiente = alerta == 2;
    mesa.isPreCuenta = alerta == 3;
    mesa.isOcupada = ocupada;
    // Any kind other than 2, 3, 8 or 9 leaves all four kind flags false; the rows use 1 for an
    // ordinary table.
    mesa.isDelivery = kind == 2;
    mesa.isMesaAbierta = kind == 3;
    mesa.isFeria = kind == 8;
    mesa.isCortesia = kind == 9;
    mesa.reserva = reserva;
    mesa.origenMesapvn = origen;
    return mesa;
}
} // namespace

// Uses ViewDriver's shows, text, item, click and type helpers against the `window` that init
// assigns. Every test function and data row gets a fresh fixture and program window from init, and
// cleanup drops them.
class TestFloorView : public QObject, quickitems::ViewDriver {
    Q_OBJECT

    std::optional<FloorFixture> f;
    // This is built from the fixture's shell, so it must be created after `f` and released before
    // it; both init and cleanup keep that order.
    std::optional<ProgramWindow> program;

    // Every text shown under `root`, in tree order.
    static QStringList textsIn(QQuickItem *root) {
        // Walks the items depth first in child order and leaves out `root` itself. A hidden item
        // is skipped together with its whole subtree, because `continue` also skips the recursion.
        QStringList texts;
        for (QQuickItem *child : root->childItems()) {
            if (!child->isVisible())
                continue;
            // Empty texts are dropped, so a blank field leaves no entry. In cardDetailBlocks, a
            // reservation without a name lists no "" between "person" and "group".
            if (child->inherits("QQuickText") && !child->property("text").toString().isEmpty())
                texts << child->property("text").toString();
            texts << textsIn(child);
        }
        return texts;
    }
    // Whether an item under `root` shows `shown` as written: plain text, never read as markup.
    static bool showsAsWritten(QQuickItem *root, const QString &shown) {
        // A text item whose text matches settles the answer by its own textFormat, without
        // searching its children. Otherwise any visible descendant that matches is enough; the
        // visibility of `root` itself is not checked.
        if (root->inherits("QQuickText") && root->property("text").toString() == shown)
            return root->property("textFormat").toInt() == Qt::PlainText;
        const QList<QQuickItem *> children = root->childItems();
        return std::any_of(children.begin(), children.end(), [&](QQuickItem *child) {
            return child->isVisible() && showsAsWritten(child, shown);
        });
    }
    // Builds a standalone MesaCard of 220 by 220 from `data`, outside the floor screen. The caller
    // owns the result and deletes it, as the tests do through unique_ptr.
    QQuickItem *createCard(const MesaCardData &data) {
        QQmlComponent component(&program->engine,
                                QUrl(QStringLiteral("qrc:/Restaurante/Mesas/MesaCard.qml")));
        QObject *created = component.createWithInitialProperties(
            {{QStringLiteral("card"), QVariant::fromValue(data)},
             {QStringLiteral("width"), 220},
             {QStringLiteral("height"), 220}});
        // On a QML error the component's messages are logged and a null pointer is returned, which
        // the callers catch with QVERIFY(card).
        if (!created)
            qWarning() << component.errorString();
        auto *card = qobject_cast<QQuickItem *>(created);
        // Parenting to the window's content item puts the card in the scene, where the lookup
        // helpers can find it and where it renders.
        if (card)
            card->setParentItem(window->contentItem());
        return card;
    }
    // Cards of active tables following the shared pulse clock.
    int clockUsers(QQuickItem *card) {
        // The expression is evaluated in the card's own QML context, so PulseClock resolves as it
        // would inside MesaCard. The count is shared, so any live card can be asked; the tests ask
        // the steady card.
        QQmlExpression users(qmlContext(card), card, QStringLiteral("PulseClock.users"));
        return users.evaluate().toInt();
    }
    // Placeholder blocks following the shared shimmer clock.
    int shimmerUsers(QQuickItem *placeholders) {
        // Works like clockUsers, but in the placeholders' context.
        QQmlExpression users(qmlContext(placeholders), placeholders,
                             QStringLiteral("ShimmerClock.users"));
        return users.evaluate().toInt();
    }
    void showFloor(const User &user = FloorFixture::administrator()) {
        f->open(user);
        // QTRY_VERIFY polls until the grid is visible and fails after its default timeout of five
        // seconds.
        QTRY_VERIFY(shows(QStringLiteral("mesasGrid")));
    }

private slots:
    void init() {
        f.emplace();
        // Removes any stored draft for table D1, so a draft saved in an earlier test cannot show a
        // draft icon or prefill a dialog in this one.
        PreferenceStore::instance().remove(QStringLiteral("draft_D1"));
        program.emplace(f->shell);
        window = program->window;
        // A failed QVERIFY here fails the current test function before its body runs.
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void cleanup() {
        program.reset();
        f.reset();
    }

    // The rows pair code combinations with the state they must produce. Several rows set two
    // conditions at once, to prove which one outranks the other.
    void cardShowsTheFirstMatchingState_data() {
        QTest::addColumn<int>("alerta");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("ocupada");
        QTest::addColumn<int>("reserva");
        QTest::addColumn<QString>("origen");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("active");
        // clang-format off
        QTest::newRow("waiter call on a free table") << 2 << 1 << false << 1 << "" << "PENDIENTE" << palette::orange800 << "notifications_active" << false;
        QTest::newRow("pre-bill of an occupied table") << 3 << 1 << true << 1 << "" << "PRE-CUENTA" << palette::teal600 << "receipt_long" << true;
        QTest::newRow("being occupied") << 4 << 1 << false << 1 << "" << "OCUPÁNDOSE" << palette::amber700 << "event_seat" << false;
        // alerta 5 with reserva 2 shows the QR state, not RESERVADA.
        QTest::newRow("QR over a reservation") << 5 << 1 << false << 2 << "" << "QR GENERADO" << palette::indigo700 << "qr_code" << true;
        // For a delivery table, ocupada picks EN PROCESO in purple800; otherwise, with reserva 2
        // in the next row, the label is DELIVERY in purple400.
        QTest::newRow("occupied delivery") << 1 << 2 << true << 1 << "" << "EN PROCESO" << palette::purple800 << "delivery_dining" << true;
        QTest::newRow("reserved delivery") << 1 << 2 << false << 2 << "" << "DELIVERY" << palette::purple400 << "delivery_dining" << true;
        QTest::newRow("open table") << 1 << 3 << false << 1 << "" << "MESA ABIERTA" << palette::cyan700 << "meeting_room" << true;
        QTest::newRow("occupied fair") << 1 << 8 << true << 1 << "" << "FERIA OCUPADA" << palette::blue800 << "storefront" << true;
        QTest::newRow("reserved fair") << 1 << 8 << false << 2 << "" << "FERIA DISPONIBLE" << palette::brown800 << "storefront" << true;
        QTest::newRow("reserved") << 1 << 1 << false << 2 << "" << "RESERVADA" << palette::blue900 << "bookmark_added" << true;
        QTest::newRow("occupied courtesy") << 1 << 9 << true << 1 << "" << "CORTESÍA (OCUPADA)" << palette::pink700 << "card_giftcard" << true;
        QTest::newRow("free courtesy") << 1 << 9 << false << 1 << "" << "CORTESÍA (LIBRE)" << palette::pink400 << "card_giftcard" << false;
        // origen "M9" changes only the icon, to join_inner. Label and color stay those of the
        // plain occupied row.
        QTest::newRow("occupied, linked") << 1 << 1 << true << 1 << "M9" << "OCUPADA" << palette::red700 << "join_inner" << true;
        QTest::newRow("occupied") << 1 << 1 << true << 1 << "" << "OCUPADA" << palette::red700 << "people_outline" << true;
        QTest::newRow("free") << 1 << 1 << false << 1 << "" << "LIBRE" << palette::green600 << "table_restaurant" << false;
        // clang-format on
    }

    // Checks the mapping from mesaCardData first, then checks that the rendered card shows the
    // same values.
    void cardShowsTheFirstMatchingState() {
        QFETCH(int, alerta);
        QFETCH(int, kind);
        QFETCH(bool, ocupada);
        QFETCH(int, reserva);
        QFETCH(QString, origen);
        QFETCH(QString, label);
        QFETCH(QColor, color);
        QFETCH(QString, icon);
        QFETCH(bool, active);
        const MesaCardData data =
            mesaCardData(mesaOf(alerta, kind, ocupada, reserva, origen), {}, {});
        QCOMPARE(data.label, label);
        QCOMPARE(data.color, color);
        QCOMPARE(data.icon, icon);
        QCOMPARE(data.active, active);

        std::unique_ptr<QQuickItem> card(createCard(data));
        QVERIFY(card);
        QCOMPARE(text(QStringLiteral("stateLabel")), label);
        QCOMPARE(text(QStringLiteral("stateIcon")), icon);
        QCOMPARE(text(QStringLiteral("mesaCode")), QStringLiteral("M1"));
        // Every state but "Libre" has a dot.
        QCOMPARE(shows(QStringLiteral("statusDot")), color != palette::green600);
        QCOMPARE(shows(QStringLiteral("linkedIcon")), !origen.isEmpty());
        // Only the reserva 2 rows show reservation details, including "QR over a reservation" and
        // "reserved fair".
        QCOMPARE(shows(QStringLiteral("reservationDetail")), reserva == 2);
    }

    void cardDetailBlocks() {
        MesaPv reserved = mesaOf(1, 8, false, 2);
        reserved.nombreCliente = QStringLiteral("Luisa");
        reserved.cantidadPersonas = 6;
        reserved.fechaReserva = QStringLiteral("07/03/2025");
        reserved.horaReserva = QStringLiteral("19:05");
        std::unique_ptr<QQuickItem> card(createCard(mesaCardData(reserved, {}, {})));
        // The expected list alternates icon name and value, so the comparison depends on textsIn
        // keeping tree order.
        QCOMPARE(textsIn(item(QStringLiteral("reservationDetail"))),
                 (QStringList{"person", "Luisa", "group", "6 personas", "calendar_today",
                              "07/03/2025 a las 19:05"}));
        // A reservation flag set by the poll without a joined reservation.
        card.reset(createCard(mesaCardData(mesaOf(1, 1, false, 2), {}, {})));
        // The empty name is dropped by textsIn. The count reads 0, and the empty date and time
        // leave just " a las ".
        QCOMPARE(textsIn(item(QStringLiteral("reservationDetail"))),
                 (QStringList{"person", "group", "0 personas", "calendar_today", " a las "}));

        card.reset(createCard(mesaCardData(mesaOf(1, 1, false, 1), {}, {})));
        // Without a waiter the card reads "No asignado". With both maps empty, neither the draft
        // icon nor the main-table icon shows.
        QCOMPARE(text(QStringLiteral("waiterName")), QStringLiteral("No asignado"));
        QVERIFY(!shows(QStringLiteral("draftIcon")) && !shows(QStringLiteral("linkedMainIcon")));

        MesaPv delivery = mesaOf(1, 2, false, 1);
        // The first map gives M1 the customer name Juan, shown in customerDetail for this delivery
        // table. The second map makes M1 the main table over M7 and M8.
        card.reset(
            createCard(mesaCardData(delivery, {{QStringLiteral("M1"), QStringLiteral("Juan")}},
                                    {{QStringLiteral("M1"), {"M7", "M8"}}})));
        QCOMPARE(textsIn(item(QStringLiteral("customerDetail"))),
                 (QStringList{"person_outline", "Juan"}));
        QVERIFY(shows(QStringLiteral("draftIcon")));
        QVERIFY(shows(QStringLiteral("linkedMainIcon")));
        // A main table names the tables it holds.
        QCOMPARE(text(QStringLiteral("linkedTables")), QStringLiteral("M7, M8"));
        // linkedIcon follows origenMesapvn, which is empty here, and not whether the table holds
        // others.
        QVERIFY(!shows(QStringLiteral("linkedIcon")));
    }

    // Names typed by customers and staff, and messages from the server, may hold markup.
    void markupIsShownAsWritten_data() {
        // The rows cover tags, an image reference and an entity; each must appear character for
        // character.
        QTest::addColumn<QString>("written");
        QTest::newRow("bold") << QStringLiteral("<b>Luisa</b>");
        QTest::newRow("image") << QStringLiteral("<img src=\"http://example.com/x.png\">");
        QTest::newRow("italic") << QStringLiteral("<i>Juan</i> &amp; Ana");
    }

    // Covers four places: the reservation name, the delivery customer, the page title built from
    // the user's nomper, and a failure notice.
    void markupIsShownAsWritten() {
        QFETCH(QString, written);
        MesaPv reserved = mesaOf(1, 1, false, 2);
        reserved.nombreCliente = written;
        std::unique_ptr<QQuickItem> card(createCard(mesaCardData(reserved, {}, {})));
        QVERIFY(showsAsWritten(item(QStringLiteral("reservationDetail")), written));
        card.reset(createCard(
            mesaCardData(mesaOf(1, 2, false, 1), {{QStringLiteral("M1"), written}}, {})));
        QVERIFY(showsAsWritten(item(QStringLiteral("customerDetail")), written));
        card.reset();

        User user = FloorFixture::administrator();
        user.nomper = written;
        showFloor(user);
        // The title is compared whole: "Mesas - " followed by the markup as typed.
        QVERIFY(showsAsWritten(item(QStringLiteral("pageTitle")),
                               QStringLiteral("Mesas - ") + written));
        f->shell.notices()->show(Notice::failure(written));
        QTRY_VERIFY(shows(QStringLiteral("noticeText")));
        QVERIFY(showsAsWritten(item(QStringLiteral("noticeText")), written));
    }

    // The steady card, a waiter call, lives for the whole test. Its dot must hold at 0.6, and it
    // is the context used to read the clock count.
    void dotPulsesOnlyWhileTheTableIsActive() {
        const MesaCardData occupied = mesaCardData(mesaOf(1, 1, true, 1), {}, {});
        const MesaCardData waiterCall = mesaCardData(mesaOf(2, 1, false, 1), {}, {});
        std::unique_ptr<QQuickItem> steady(createCard(waiterCall));
        QQuickItem *steadyDot = item(QStringLiteral("statusDot"), steady.get());
        std::unique_ptr<QQuickItem> card(createCard(occupied));
        QQuickItem *dot = item(QStringLiteral("statusDot"), card.get());

        QSet<qreal> seen;
        bool steadyMoved = false;
        // Samples opacities until more than three distinct values appear. The QSet discards
        // repeats, so a frozen dot can never pass, and qWaitFor gives up after its default five
        // seconds.
        QVERIFY2(QTest::qWaitFor([&] {
                     seen << dot->opacity();
                     steadyMoved = steadyMoved || steadyDot->opacity() != 0.6; // never runs
                     return seen.size() > 3;
                 }),
                 "the dot of an occupied table pulses");
        // The steady dot must have stayed at exactly 0.6 in every sample.
        QVERIFY(!steadyMoved);
        for (qreal opacity : seen)
            QVERIFY(opacity >= 0.6 && opacity <= 1.0);

        // Released: the dot stops where it is, while another active card keeps the clock going.
        std::unique_ptr<QQuickItem> other(createCard(occupied));
        QQuickItem *otherDot = item(QStringLiteral("statusDot"), other.get());
        // Changing the card's data to a waiter call makes it inactive without destroying it.
        card->setProperty("card", QVariant::fromValue(waiterCall));
        // Captured right after the swap. It must not change while the other dot passes through
        // more than two distinct values.
        const qreal stopped = dot->opacity();
        QSet<qreal> ticks;
        QVERIFY(QTest::qWaitFor([&] {
            ticks << otherDot->opacity();
            return ticks.size() > 2;
        }));
        QCOMPARE(dot->opacity(), stopped);
        // After the swap only `other` is counted. Destroying it brings the count to 0, so both
        // deactivation and destruction release the clock, and the steady card is never counted.
        QCOMPARE(clockUsers(steady.get()), 1);
        other.reset();
        QCOMPARE(clockUsers(steady.get()), 0);
        // Occupied again: it follows the clock again.
        card->setProperty("card", QVariant::fromValue(occupied));
        QCOMPARE(clockUsers(steady.get()), 1);
        card.reset();
        QCOMPARE(clockUsers(steady.get()), 0);
    }

    // Both 300 and 500 give two columns, and 1000 gives five.
    void gridColumnsFollowTheWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("300") << 300 << 2;
        QTest::newRow("500") << 500 << 2;
        QTest::newRow("1000") << 1000 << 5;
    }

    void gridColumnsFollowTheWidth() {
        QFETCH(int, width);
        QFETCH(int, columns);
        // Six cards are enough to fill more than one column at every width in the data.
        for (int i = 1; i <= 6; ++i)
            f->addTable(QStringLiteral("M%1").arg(i));
        // Resized before the floor opens, so the grid lays out at this width from its first load.
        window->resize(width, 800);
        showFloor();
        QQuickItem *grid = item(QStringLiteral("mesasGrid"));
        QTRY_COMPARE(grid->property("columns").toInt(), columns);
        QTRY_VERIFY(shows(QStringLiteral("mesaCard:M1")));
        QQuickItem *first = item(QStringLiteral("mesaCard:M1"));
        QQuickItem *second = item(QStringLiteral("mesaCard:M2"));
        // Each cell is (width − 16) / columns, less the 16 gap. At 1000 with five columns: 984 / 5
        // − 16 = 180.8. At 300 with two: 284 / 2 − 16 = 126, which puts the second card at 16 +
        // 126 + 16 = 158.
        const qreal side = (width - 16.0) / columns - 16;
        QCOMPARE(first->width(), side);
        QCOMPARE(first->height(), side);
        // 16 between cells and from the left edge; the second card opens the second column.
        QCOMPARE(first->mapToScene({0, 0}).x(), 16.0);
        QCOMPARE(second->mapToScene({0, 0}).x(), 16.0 + side + 16);
    }

    // Every place a finger is asked to hit, at least 48 by 48.
    void everyTapTargetIsFingerSized() {
        f->addTable(QStringLiteral("M1"), QStringLiteral("ubicamesa"), QStringLiteral("'Salón'"));
        showFloor();
        QTRY_VERIFY(shows(QStringLiteral("mesaCard:M1")));
        // Waits for pending polish, so sizes are final before they are measured.
        QVERIFY(QQuickTest::qWaitForPolish(window));
        QStringList small;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *from) {
            // Hidden or fully transparent items, and everything under them, are skipped.
            if (!from->isVisible() || from->opacity() == 0)
                return;
            // Mouse areas, buttons and combo boxes count as targets, and the smaller side decides:
            // a 48 × 40 target fails.
            const bool target = from->inherits("QQuickMouseArea") ||
                                from->inherits("QQuickAbstractButton") ||
                                from->inherits("QQuickComboBox");
            if (target && std::min(from->width(), from->height()) < 48)
                small << QStringLiteral("%1 %2 (%3×%4)")
                             .arg(QString::fromLatin1(from->metaObject()->className()),
                                  from->objectName())
                             .arg(from->width())
                             .arg(from->height());
            for (QQuickItem *child : from->childItems())
                walk(child);
        };
        walk(window->contentItem());
        // Every undersized target is reported at once, by class name, objectName and size.
        QVERIFY2(small.isEmpty(), qPrintable(small.join(QStringLiteral(", "))));
    }

    // alerta 2 is set so the reload on return can be seen clearing it. Opening the table pushes a
    // page (depth 2), and back pops to the floor titled with the administrator's name.
    void tappingACardOpensTheTableAndBackReloads() {
        f->addTable(QStringLiteral("M1"), QStringLiteral("alerta"), QStringLiteral("2"));
        showFloor();
        QTRY_VERIFY(shows(QStringLiteral("mesaCard:M1")));
        click(QStringLiteral("mesaCard:M1"));
        QTRY_COMPARE(f->shell.navigator()->depth(), 2);
        QTRY_COMPARE(text(QStringLiteral("pageTitle")), QStringLiteral("Mesa M1"));
        click(QStringLiteral("backButton"));
        QTRY_COMPARE(f->shell.navigator()->depth(), 1);
        QTRY_COMPARE(text(QStringLiteral("pageTitle")), QStringLiteral("Mesas - Ana"));
        // Polled, because the store changes only after the floor reloads.
        QTRY_COMPARE(f->mesa(QStringLiteral("M1"))->alerta, 1); // cleared, then reloaded
    }

    // O1's open account makes it occupied, and no table has an alert, so the pending chip empties
    // the grid.
    void chipsAndLocationFilterTheGrid() {
        f->addTable(QStringLiteral("L1"), QStringLiteral("ubicamesa"), QStringLiteral("'Salón'"));
        f->addTable(QStringLiteral("O1"), QStringLiteral("ubicamesa"), QStringLiteral("'Terraza'"));
        f->addOpenAccount(QStringLiteral("O1"));
        showFloor(FloorFixture::waiter());
        // For a waiter the delivery chip is not created at all, so item() returns null rather than
        // a hidden item.
        QVERIFY(!item(QStringLiteral("chip:%1").arg(int(MesaFilterStatus::delivery))));
        click(QStringLiteral("chip:%1").arg(int(MesaFilterStatus::ocupadas)));
        QTRY_VERIFY(shows(QStringLiteral("mesaCard:O1"))); // once the new grid has faded in
        QVERIFY(!shows(QStringLiteral("mesaCard:L1")));
        click(QStringLiteral("chip:%1").arg(int(MesaFilterStatus::pendientes)));
        QTRY_VERIFY(shows(QStringLiteral("emptyText")));
        QCOMPARE(text(QStringLiteral("emptyText")),
                 QStringLiteral("No hay mesas con el filtro seleccionado."));

        // Back to all tables first, so only the location narrows the grid.
        click(QStringLiteral("chip:%1").arg(int(MesaFilterStatus::todas)));
        // Opening the filter lists entries named "ubicacion:<name>". After a choice, its
        // displayText shows that name.
        click(QStringLiteral("ubicacionFilter"));
        QTRY_VERIFY(shows(QStringLiteral("ubicacion:Salón")));
        click(QStringLiteral("ubicacion:Salón"));
        QTRY_VERIFY(shows(QStringLiteral("mesaCard:L1")));
        QVERIFY(!shows(QStringLiteral("mesaCard:O1")));
        QCOMPARE(item(QStringLiteral("ubicacionFilter"))->property("displayText").toString(),
                 QStringLiteral("Salón"));
    }

    // M2 is added after the first load, so it can appear only if the pull triggers a reload.
    void pullingTheGridDownReloads() {
        f->addTable(QStringLiteral("M1"));
        showFloor();
        QTRY_VERIFY(shows(QStringLiteral("mesaCard:M1")));
        f->addTable(QStringLiteral("M2"));
        // Pressed inside M1, then dragged down in 12 steps of 20, or 240 pixels, with 16 ms
        // between moves.
        QPoint at = item(QStringLiteral("mesaCard:M1"))->mapToScene({100, 20}).toPoint();
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        for (int step = 0; step < 12; ++step) {
            at.ry() += 20;
            QTest::mouseMove(window, at, 16);
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, at, 16);
        QTRY_COMPARE(f->shownCodes(), (QStringList{"M1", "M2"}));
    }

    // Tapping a delivery table opens a form instead of the table page. Saving with the address
    // missing must flag only that field and leave the form open.
    void deliveryDialogRequiresEveryField() {
        f->addTable(QStringLiteral("D1"), QStringLiteral("tipomesa"), QStringLiteral("2"));
        showFloor();
        QTRY_VERIFY(shows(QStringLiteral("mesaCard:D1")));
        click(QStringLiteral("mesaCard:D1"));
        QTRY_VERIFY(shows(QStringLiteral("deliveryName")));
        type(QStringLiteral("deliveryName"), QStringLiteral("Juan"));
        type(QStringLiteral("deliveryPhone"), QStringLiteral("0414"));
        click(QStringLiteral("deliverySave"));
        QTRY_VERIFY(shows(QStringLiteral("deliveryAddressError")));
        QCOMPARE(text(QStringLiteral("deliveryAddressError")), QStringLiteral("Requerido"));
        QVERIFY(!shows(QStringLiteral("deliveryNameError")));
        QVERIFY(shows(QStringLiteral("deliveryName"))); // still open

        type(QStringLiteral("deliveryAddress"), QStringLiteral("Calle 1"));
        click(QStringLiteral("deliverySave"));
        // With all three fields filled, saving goes on to the table page.
        QTRY_COMPARE(text(QStringLiteral("pageTitle")), QStringLiteral("Mesa D1"));
    }

    void profileDialogStaysOpenUntilItsDataCanBeSaved() {
        // Gives the logged-in user a row in personal, whose name the profile dialog edits.
        f->exec(QStringLiteral("INSERT INTO personal (codper, nomper, rifper, tipper) VALUES "
                               "('001', 'Ana', 'V1', '1')"));
        showFloor();
        click(QStringLiteral("menuButton"));
        QTRY_VERIFY(shows(QStringLiteral("menu:Mi Perfil")));
        click(QStringLiteral("menu:Mi Perfil"));
        QTRY_VERIFY(shows(QStringLiteral("profileName")));
        // A name of only spaces must be rejected like an empty one.
        type(QStringLiteral("profileName"), QStringLiteral("   "));
        click(QStringLiteral("profileSave"));
        QTRY_COMPARE(text(QStringLiteral("noticeText")),
                     QStringLiteral("El nombre no puede estar vacío."));
        QVERIFY(shows(QStringLiteral("profileName")));
        QCOMPARE(item(QStringLiteral("profileName"))->property("text").toString(),
                 QStringLiteral("   ")); // what was typed stays

        // A valid name closes the dialog, and the floor's title shows it.
        type(QStringLiteral("profileName"), QStringLiteral("Ana María"));
        click(QStringLiteral("profileSave"));
        QTRY_VERIFY(!shows(QStringLiteral("profileName")));
        QTRY_COMPARE(text(QStringLiteral("pageTitle")), QStringLiteral("Mesas - Ana María"));
    }

    void placeholdersWhileTheFirstLoadWaits() {
        f->addTable(QStringLiteral("M1"));
        // From a second connection, a write lock on mesaspv holds the screen's first read of that
        // table back until UNLOCK TABLES, keeping the loading state on screen.
        AdminConnection locker(f->base.db.name());
        locker.exec(QStringLiteral("LOCK TABLES mesaspv WRITE"));
        f->floor = new MesasScreen(f->shell, FloorFixture::administrator());
        // Polling is stopped so that only the first load runs.
        MesasScreenProbe::stopPolling(*f->floor);
        f->shell.navigator()->replaceAll(f->floor);
        QTRY_VERIFY(shows(QStringLiteral("loadingFloor")));
        // Held as a QPointer, so the check after loading can tell whether the item was destroyed
        // or only hidden.
        QPointer<QQuickItem> placeholders = item(QStringLiteral("loadingFloor"));
        QVERIFY(!shows(QStringLiteral("mesasGrid")) && !shows(QStringLiteral("emptyText")));
        QVERIFY(shimmerUsers(placeholders) > 0);

        locker.exec(QStringLiteral("UNLOCK TABLES"));
        QTRY_VERIFY(shows(QStringLiteral("mesaCard:M1")));
        QVERIFY(!shows(QStringLiteral("loadingFloor")) && !shows(QStringLiteral("emptyText")));
        // Hidden placeholders stop the shimmer.
        QVERIFY(placeholders);
        QCOMPARE(shimmerUsers(placeholders), 0);
    }

    void errorDisplayReconnects() {
        // With the table renamed away, the first load fails and the error display replaces the
        // grid.
        f->exec(QStringLiteral("RENAME TABLE mesaspv TO mesaspv_fuera"));
        f->open();
        QTRY_VERIFY(shows(QStringLiteral("errorDisplay")));
        QVERIFY(!shows(QStringLiteral("mesasGrid")));
        // The table is restored and M1 added before reconnecting, so the retry must succeed and
        // show it.
        f->exec(QStringLiteral("RENAME TABLE mesaspv_fuera TO mesaspv"));
        f->addTable(QStringLiteral("M1"));
        click(QStringLiteral("reconnectButton"));
        QTRY_VERIFY(shows(QStringLiteral("mesaCard:M1")));
        QVERIFY(!shows(QStringLiteral("errorDisplay")));
    }

    void alertBadgeAndLogoutThroughTheMenu() {
        f->addTable(QStringLiteral("M1"), QStringLiteral("alerta"), QStringLiteral("2"));
        showFloor();
        // The badge stays hidden until a poll has run, even though M1 already has alerta 2.
        QVERIFY(!shows(QStringLiteral("alertBadge")));
        f->poll();
        QTRY_COMPARE(text(QStringLiteral("alertBadgeCount")), QStringLiteral("1"));
        click(QStringLiteral("alertButton"));
        // The alert center lists a dismiss entry for M1, and closing the center hides it.
        QTRY_VERIFY(shows(QStringLiteral("descartar:M1")));
        click(QStringLiteral("alertCenterClose"));
        QTRY_VERIFY(!shows(QStringLiteral("descartar:M1")));

        // Logging out takes the menu item plus a confirmation, and ends on the login screen.
        click(QStringLiteral("menuButton"));
        QTRY_VERIFY(shows(QStringLiteral("menu:Cerrar Sesión")));
        click(QStringLiteral("menu:Cerrar Sesión"));
        QTRY_VERIFY(shows(QStringLiteral("confirmAccept")));
        click(QStringLiteral("confirmAccept"));
        QTRY_VERIFY(shows(QStringLiteral("loginButton")));
    }
};

// Qt Test runs the private slots in declaration order, calling init before and cleanup after each
// test function and each data row.
QTEST_MAIN(TestFloorView)
#include "tst_floor_view.moc"
