// The kitchen display's logic against the real database: thresholds and their settings, the
// delay count and what a station sees, the failure display, paging, and the three ways a
// display went wrong: a started ticket reopening done lines, a screen staying on yesterday
// after midnight, and a late answer replacing a newer one.

#include "app/dialog_requests.h"
#include "screens/comandas_fixture.h"
#include "screens/comandas_screen/comandas_dialogs.h"

#include <QPromise>
#include <QTest>

using namespace std::chrono_literals;
using orderfixture::item;

namespace {
// A read whose answer waits for `gate` to open.
QCoro::Task<ComandasScreen::ComandaLists> heldBack(QFuture<void> gate, ComandasScreen::Reader read,
                                                   QDate day, QString station,
                                                   std::shared_ptr<bool> answered) {
    co_await gate;
    auto reading = read(day, std::move(station));
    ComandasScreen::ComandaLists lists = co_await reading;
    *answered = true;
    co_return lists;
}
} // namespace

class TestComandasFlows : public QObject {
    Q_OBJECT

    std::optional<ComandasFixture> f;

    QStringList active() const { return ComandasFixture::cards(*f->screen->activeComandas()); }
    void select(const QString &station) {
        f->screen->selectUbicacion(station);
        QTRY_VERIFY(ComandasScreenProbe::loaded(*f->screen));
    }

private slots:
    void init() { f.emplace(); }
    void cleanup() { f.reset(); }

    // Nothing stored: 10 and 20 minutes. The settings dialog stores what it is given; a field
    // that is no whole number keeps its threshold, and a first threshold beyond the second is
    // taken as it is.
    void thresholdsAndTheirSettings() {
        const ComandasPreferencesService preferences;
        QCOMPARE(await(preferences.getFirstAlertMinutes()), 10);
        QCOMPARE(await(preferences.getSecondAlertMinutes()), 20);
        ComandasScreen &screen = f->open();
        QCOMPARE(ComandasScreenProbe::thresholds(screen), (AlertThresholds{10min, 20min}));

        f->dialogs.answerNext<AlertSettingsRequest>({.first = "15", .second = "veinte"});
        f->run(ComandasScreenProbe::showSettings(screen));
        QCOMPARE(f->dialogs.shown<AlertSettingsRequest>().first, 10);
        QCOMPARE(f->dialogs.shown<AlertSettingsRequest>().second, 20);
        QCOMPARE(ComandasScreenProbe::thresholds(screen), (AlertThresholds{15min, 20min}));
        QCOMPARE(await(preferences.getFirstAlertMinutes()), 15);
        QCOMPARE(await(preferences.getSecondAlertMinutes()), 20);

        f->dialogs.answerNext<AlertSettingsRequest>({.first = " 30 ", .second = "25"});
        f->run(ComandasScreenProbe::showSettings(screen));
        QCOMPARE(ComandasScreenProbe::thresholds(screen), (AlertThresholds{30min, 25min}));

        // Cancelled: nothing changes.
        f->dialogs.dismissNext<AlertSettingsRequest>();
        f->run(ComandasScreenProbe::showSettings(screen));
        QCOMPARE(await(preferences.getFirstAlertMinutes()), 30);
    }

    // Tickets aged 5, 15, 25, 30 and 40 minutes: three are past 20. A station counts only the
    // tickets with an open line of its own, and its badge counts the tickets it shows.
    void delayedTicketsAndWhatAStationSees() {
        const QString t5 = f->sendTicket("M1", "12:55:00", {item("A1", 1)});
        const QString t15 = f->sendTicket("M2", "12:45:00", {item("A1", 1)});
        const QString t25 = f->sendTicket("M3", "12:35:00", {item("A2", 1)});
        const QString t30 = f->sendTicket("M4", "12:30:00", {item("A1", 1), item("A2", 1)});
        const QString t40 = f->sendTicket("M5", "12:20:00", {item("A1", 1)});
        ComandasScreen &screen = f->open();
        QCOMPARE(active(), QStringList({t40, t30, t25, t15, t5}));
        QCOMPARE(screen.delayedCount(), 3);
        QCOMPARE(screen.activeCount(), 5);
        QCOMPARE(screen.ubicaciones(), QStringList({"Todas", "Barra", "Cocina"}));

        // The kitchen finished its part of the 30-minute ticket, which now waits on the bar.
        f->run(ComandasScreenProbe::updateItemStatus(screen, f->lineOf(t30, "A1"), t30, 3));
        select("Cocina");
        QCOMPARE(ComandasScreenProbe::active(screen).size(), 4); // what the query returns
        QCOMPARE(active(), QStringList({t40, t15, t5}));         // what the kitchen sees
        QCOMPARE(screen.activeCount(), 3);
        QCOMPARE(screen.delayedCount(), 1);
        // A station's card lists its own lines, done ones included, and has no whole-ticket
        // button.
        select("Barra");
        QCOMPARE(active(), QStringList({t30, t25}));
        QCOMPARE(screen.delayedCount(), 2);
        const ComandaCardData card = f->screen->activeComandas()->cards().first();
        QCOMPARE(card.lines.size(), 1);
        QCOMPARE(card.lines.first().desart, QStringLiteral("Refresco"));
        QVERIFY(card.showToggles);
        QVERIFY(card.action.isEmpty());
        // Every station again: the whole ticket, with its button.
        select("Todas");
        QCOMPARE(screen.selectedUbicacion(), QStringLiteral("Todas"));
        QCOMPARE(screen.activeCount(), 5);
        QCOMPARE(f->screen->activeComandas()->cards()[1].action, QStringLiteral("MARCHAR"));
    }

    // "MARCHAR" from the view of every station starts the lines not started yet; the bar's done
    // line stays done, so nobody makes that drink again.
    void startingATicketKeepsDoneLines() {
        const QString ticket = f->sendTicket("M1", "12:50:00", {item("A1", 1), item("A2", 1)});
        ComandasScreen &screen = f->open();
        select("Barra");
        f->run(ComandasScreenProbe::updateItemStatus(screen, f->lineOf(ticket, "A2"), ticket, 3));
        select("Todas");
        f->run(ComandasScreenProbe::updateComandaStatus(screen, ticket, 2));
        QCOMPARE(f->states(ticket), QStringLiteral("2|2,3"));
        QCOMPARE(f->screen->activeComandas()->cards().first().action,
                 QStringLiteral("TERMINAR TODO"));
        f->run(ComandasScreenProbe::updateComandaStatus(screen, ticket, 3));
        QCOMPARE(f->states(ticket), QStringLiteral("3|3,3"));
        QVERIFY(active().isEmpty());
        QCOMPARE(ComandasFixture::cards(*screen.finishedComandas()), QStringList({ticket}));
    }

    // A failed read leaves its failure on screen, over the last lists, until "Reintentar":
    // background refreshes that succeed meanwhile update the lists under it but do not hide it.
    void failureStaysUntilRetry() {
        const QString first = f->sendTicket("M1", "12:50:00", {item("A1", 1)});
        ComandasScreen &screen = f->open();
        f->exec("RENAME TABLE detafavea TO detafavea_fuera");
        f->run(ComandasScreenProbe::fetch(screen, false));
        QVERIFY2(screen.failureText().startsWith("Error al obtener comandas por estado: "),
                 qPrintable(screen.failureText()));
        QCOMPARE(screen.activeState(), LoadState::Failed);
        QCOMPARE(screen.finishedState(), LoadState::Failed);
        QCOMPARE(active(), QStringList({first}));

        f->exec("RENAME TABLE detafavea_fuera TO detafavea");
        const QString second = f->sendTicket("M2", "12:55:00", {item("A1", 1)});
        ComandasScreenProbe::refreshTick(screen);
        QTRY_COMPARE(active(), QStringList({first, second}));
        QCOMPARE(screen.activeState(), LoadState::Failed);

        f->run(ComandasScreenProbe::loadInitialData(screen));
        QCOMPARE(screen.failureText(), QString());
        QCOMPARE(screen.activeState(), LoadState::Ready);
        QCOMPARE(screen.finishedState(), LoadState::Empty);
    }

    void paging_data() {
        QTest::addColumn<int>("tickets");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("shownPage");
        QTest::newRow("17 tickets") << 17 << 0 << 3 << 0;
        QTest::newRow("on page 3, 9 remain") << 9 << 2 << 2 << 1;
        QTest::newRow("exactly 8") << 8 << 1 << 1 << 0;
        QTest::newRow("none") << 0 << 2 << 0 << 0;
        QTest::newRow("on page 2 of 3") << 17 << 1 << 3 << 1;
    }

    // Eight tickets a page; a page that no longer exists gives way to the last one.
    void paging() {
        QFETCH(int, tickets);
        QFETCH(int, page);
        QFETCH(int, pages);
        QFETCH(int, shownPage);
        QCOMPARE(ComandasScreen::pageCount(tickets), pages);
        QCOMPARE(ComandasScreen::clampedPage(page, tickets), shownPage);
    }

    // Nobody chose a day: at midnight the next refresh shows the new day. A chosen day stays
    // chosen, and choosing the current day follows the days again.
    void theDisplayFollowsTheDay() {
        const QDate today = ComandasFixture::day;
        const QString lastNight = f->sendTicket("M1", "23:50:00", {item("A1", 1)}, today);
        const QString afterMidnight =
            f->sendTicket("M2", "00:00:05", {item("A1", 1)}, today.addDays(1));
        f->now = QDateTime(today, QTime(23, 59, 50));
        ComandasScreen &screen = f->open();
        QCOMPARE(active(), QStringList({lastNight}));

        f->now = QDateTime(today.addDays(1), QTime(0, 0, 20));
        ComandasScreenProbe::refreshTick(screen);
        QTRY_COMPARE(active(), QStringList({afterMidnight}));
        QCOMPARE(screen.title(), QStringLiteral("Comandas"));

        // The picker runs from 2020 to a day from now.
        f->dialogs.answerNext<DateRequest>(today);
        f->run(ComandasScreenProbe::selectDate(screen));
        const DateRequest offered = f->dialogs.shown<DateRequest>();
        QCOMPARE(offered.first, QDate(2020, 1, 1));
        QCOMPARE(offered.last, today.addDays(2));
        QCOMPARE(offered.initial, today.addDays(1));
        QTRY_COMPARE(active(), QStringList({lastNight}));
        QCOMPARE(screen.title(), QStringLiteral("Comandas - 07/03/2025"));
        f->now = f->now.addDays(1);
        f->run(ComandasScreenProbe::fetch(screen, false));
        QCOMPARE(active(), QStringList({lastNight}));

        f->dialogs.answerNext<DateRequest>(f->now.date());
        f->run(ComandasScreenProbe::selectDate(screen));
        QCOMPARE(screen.title(), QStringLiteral("Comandas"));
        QTRY_VERIFY(ComandasScreenProbe::loaded(screen));
        f->now = QDateTime(today.addDays(1), QTime(9, 0));
        ComandasScreenProbe::refreshTick(screen);
        QTRY_COMPARE(active(), QStringList({afterMidnight}));
    }

    // A background refresh of today is answered only after the cook moved to another day:
    // its answer is dropped, and the day the cook asked for stays on screen.
    void aLateAnswerNeverReplacesANewerOne() {
        const QDate today = ComandasFixture::day;
        const QString todays = f->sendTicket("M1", "12:50:00", {item("A1", 1)});
        const QString yesterdays =
            f->sendTicket("M2", "12:50:00", {item("A1", 1)}, today.addDays(-1));
        ComandasScreen &screen = f->open();
        QCOMPARE(active(), QStringList({todays}));

        QPromise<void> gate;
        gate.start();
        auto answered = std::make_shared<bool>(false);
        ComandasScreen::Reader &reader = ComandasScreenProbe::reader(screen);
        reader = [read = reader, gate = gate.future(), answered,
                  calls = std::make_shared<int>(0)](QDate day, QString station) {
            return ++*calls == 1 ? heldBack(gate, read, day, std::move(station), answered)
                                 : read(day, std::move(station));
        };
        ComandasScreenProbe::refreshTick(screen); // held back
        f->dialogs.answerNext<DateRequest>(today.addDays(-1));
        f->run(ComandasScreenProbe::selectDate(screen));
        QTRY_COMPARE(active(), QStringList({yesterdays}));
        QVERIFY(ComandasScreenProbe::loaded(screen));

        gate.finish();
        QTRY_VERIFY(*answered);
        QCOMPARE(active(), QStringList({yesterdays}));
        QVERIFY(ComandasScreenProbe::loaded(screen));
    }
};

QTEST_MAIN(TestComandasFlows)
#include "tst_comandas_flows.moc"
