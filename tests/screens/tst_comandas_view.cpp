// The kitchen display's real view, rendered offscreen against the real database: the cards'
// colours by age, a station marking its lines done, and the pages of the tablet layout.

#include "screens/comandas_fixture.h"
#include "support/program_window.h"
#include "support/quick_items.h"

#include <QColor>
#include <QQuickItem>
#include <QTest>

class TestComandasView : public QObject, quickitems::ViewDriver {
    Q_OBJECT

    std::optional<ComandasFixture> f;
    std::optional<ProgramWindow> program;

    // The page of active tickets: the finished page beside it has a layout of its own.
    QQuickItem *active() const { return item("activePage"); }

    // Shown and inside the window, not on a page beside it.
    bool onScreen(const QString &name) const {
        QQuickItem *found = item(name, active());
        if (!found)
            return false;
        const QPointF corner = found->mapToScene({0, 0});
        return corner.x() >= 0 && corner.x() + found->width() <= window->width();
    }

    QColor colour(const QString &name, const char *property, QQuickItem *root) const {
        QQuickItem *found = this->item(name, root);
        return found ? found->property(property).value<QColor>() : QColor();
    }

private slots:
    void init() {
        f.emplace();
        program.emplace(f->shell);
        window = program->window;
        QVERIFY(window);
        window->resize(1280, 800);
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void cleanup() {
        program.reset();
        f.reset();
    }

    void cardColoursByAge_data() {
        QTest::addColumn<int>("minutesAgo");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QColor>("accent");
        QTest::addColumn<QColor>("timeColour");
        QTest::addColumn<QString>("time");
        QTest::newRow("new") << 0 << 1 << "activePage" << QColor(0xFF42A5F5) << QColor(0xFF757575)
                             << "Recién pedido";
        QTest::newRow("at the first threshold")
            << 10 << 1 << "activePage" << QColor(0xFF42A5F5) << QColor(0xFF757575) << "Hace 10 min";
        QTest::newRow("late") << 15 << 2 << "activePage" << QColor(0xFFFB8C00) << QColor(0xFFEF6C00)
                              << "Hace 15 min";
        QTest::newRow("urgent") << 75 << 1 << "activePage" << QColor(0xFFE53935)
                                << QColor(0xFFD32F2F) << "Hace 1h 15m";
        QTest::newRow("done, however old") << 75 << 3 << "finishedPage" << QColor(0xFF43A047)
                                           << QColor(0xFF757575) << "Hace 1h 15m";
    }

    // Blue while new, orange past the first threshold, red past the second; a done ticket is
    // green whatever its age.
    void cardColoursByAge() {
        QFETCH(int, minutesAgo);
        QFETCH(int, status);
        QFETCH(QString, page);
        QFETCH(QColor, accent);
        QFETCH(QColor, timeColour);
        QFETCH(QString, time);
        const QString hora = f->now.addSecs(-60 * minutesAgo).time().toString("HH:mm:ss");
        const QString ticket =
            f->sendTicket("M1", hora, {orderfixture::item("A1", 2, "Sin queso")});
        if (status != 1)
            await(f->base.service->updateComandaGeneralStatus(status, ticket));
        f->open();
        QTRY_VERIFY(shows("comandaCard:" + ticket, item(page)));
        QQuickItem *card = item("comandaCard:" + ticket, item(page));
        QCOMPARE(colour("accentStrip", "color", card), accent);
        QCOMPARE(text("ticketTime", card), time);
        QCOMPARE(colour("ticketTime", "color", card), timeColour);
        QCOMPARE(text("ticketTable", card), QStringLiteral("M1"));
        QCOMPARE(text("ticketAction", card), status == 1 ? QStringLiteral("MARCHAR")
                                             : status == 2
                                                 ? QStringLiteral("TERMINAR TODO")
                                                 : QStringLiteral("<ticketAction not shown>"));
    }

    // Under a station each line has its toggle: a tap marks it done, the row greys and shows the
    // check, which does nothing; with the station's last line done the ticket leaves its page.
    void aStationMarksItsLinesDone() {
        const QString ticket =
            f->sendTicket("M1", "12:50:00",
                          {orderfixture::item("A1", 1, "Sin queso"), orderfixture::item("A4", 2),
                           orderfixture::item("A2", 1)});
        f->open();
        click("station:Cocina");
        const QString pizza = "itemRow:" + QString::number(f->lineOf(ticket, "A1"));
        const QString postre = "itemRow:" + QString::number(f->lineOf(ticket, "A4"));
        QTRY_VERIFY(shows(pizza));
        QVERIFY(!shows("itemRow:" + QString::number(f->lineOf(ticket, "A2")))); // the bar's
        QVERIFY(!shows("ticketAction"));
        QVERIFY(shows("itemNote", item(pizza)));
        QVERIFY(!shows("itemNote", item(postre)));

        click("itemToggle", item(pizza));
        QTRY_COMPARE(f->states(ticket), QStringLiteral("1|3,1,1"));
        QTRY_VERIFY(item("itemName", item(pizza)) &&
                    item("itemName", item(pizza))->property("font").value<QFont>().strikeOut());
        QCOMPARE(text("itemToggleIcon", item(pizza)), QStringLiteral("check_circle"));
        click("itemToggle", item(pizza)); // the check does nothing
        QCOMPARE(f->states(ticket), QStringLiteral("1|3,1,1"));

        click("itemToggle", item(postre));
        QTRY_VERIFY(shows("stationDone"));
        QCOMPARE(text("stationDone"), QStringLiteral("Todo listo en esta zona."));
        QCOMPARE(f->states(ticket), QStringLiteral("1|3,3,1"));
        // The bar still has its line to make.
        click("station:Barra");
        QTRY_VERIFY(shows("comandaCard:" + ticket));
    }

    // Seventeen tickets make three pages; when nine remain the display stands on the last
    // page, and eight fit on one page without a bar. Narrow, one column.
    void pagesOfTickets() {
        QStringList tickets;
        for (int i = 0; i < 17; ++i)
            tickets << f->sendTicket(QStringLiteral("M%1").arg(i % 8 + 1),
                                     QTime(11, 0).addSecs(60 * i).toString("HH:mm:ss"),
                                     {orderfixture::item("A1", 1)});
        ComandasScreen &screen = f->open();
        QTRY_COMPARE(text("pageText", active()), QStringLiteral("Página 1 de 3"));
        QVERIFY(!item("previousPage", active())->isEnabled());
        QVERIFY(onScreen("comandaCard:" + tickets[7]));
        QVERIFY(!onScreen("comandaCard:" + tickets[8]));
        click("nextPage", active());
        click("nextPage", active());
        QTRY_COMPARE(text("pageText", active()), QStringLiteral("Página 3 de 3"));
        QVERIFY(!item("nextPage", active())->isEnabled());

        f->exec(QStringLiteral("UPDATE maesfavea SET STATUSWD = 3 WHERE TIPFAVE = 17 AND NROFAVE "
                               "IN ('%1')")
                    .arg(tickets.mid(0, 8).join("','")));
        ComandasScreenProbe::refreshTick(screen);
        QTRY_COMPARE(text("pageText", active()), QStringLiteral("Página 2 de 2"));
        QVERIFY(onScreen("comandaCard:" + tickets[16])); // at once, without sliding

        f->exec(QStringLiteral("UPDATE maesfavea SET STATUSWD = 3 WHERE NROFAVE = '%1'")
                    .arg(tickets[8]));
        ComandasScreenProbe::refreshTick(screen);
        QTRY_VERIFY(onScreen("comandaCard:" + tickets[9]) && !shows("pageBar", active()));

        window->resize(400, 800);
        QTRY_VERIFY(shows("phoneLayout"));
        QVERIFY(!shows("tabletLayout"));
    }
};

QTEST_MAIN(TestComandasView)
#include "tst_comandas_view.moc"
