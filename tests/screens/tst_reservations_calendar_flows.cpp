// The reservations calendar's logic against the real database: the month it opens on, its day
// marks and the list of the selected day, the selection rules and the calendar's range, and
// the three ways a calendar went wrong: an outage shown as a month without reservations, a
// slow month's answer replacing the month moved to, and a day of the neighbouring month tapped
// in the grid without loading its month.

#include "app/app_shell.h"
#include "app/home_routing.h"
#include "app/notice_center.h"
#include "screens/reservations_calendar_screen/reservations_calendar_screen.h"
#include "support/service_fixture.h"

#include <QPointer>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>

// Reaches the month reads, so a test can hold one answer back.
class ReservationsCalendarProbe {
public:
    static ReservationsCalendarScreen::Reader &reader(ReservationsCalendarScreen &screen) {
        return screen._readMonth;
    }
    static bool loaded(const ReservationsCalendarScreen &screen) { return !screen._isLoading; }
};

namespace {
// A read whose answer waits for `gate` to open.
QCoro::Task<QList<Reserva>> heldBack(QFuture<void> gate, ReservationsCalendarScreen::Reader read,
                                     QDate month, std::shared_ptr<bool> answered) {
    co_await gate;
    auto reading = read(month);
    QList<Reserva> reservas = co_await reading;
    *answered = true;
    co_return reservas;
}

QString iso(QDate day) {
    return day.toString(Qt::ISODate);
}
} // namespace

class TestReservationsCalendarFlows : public QObject {
    Q_OBJECT

    std::optional<ServiceFixture> base;
    std::optional<AppShell> shell;
    QPointer<ReservationsCalendarScreen> screen;

    // Today, another day of its month, and a day of the next month.
    const QDate today = QDate::currentDate();
    const QDate otherDay = today.addDays(today.day() == 1 ? 1 : -1);
    const QDate nextMonthDay = QDate(today.year(), today.month(), 1).addMonths(1).addDays(9);

    void reserve(const QString &mesa, const QString &nombre, QDate fecha, const QString &hora,
                 const QString &telefono = QStringLiteral("NULL"),
                 const QString &estado = QStringLiteral("activa")) {
        base->db.admin().exec(
            QStringLiteral("INSERT INTO reserva (mesapvn_fk, nombre_cliente, telefono_cliente, "
                           "cantidad_personas, fecha_reserva, hora_reserva, estado) VALUES ('%1', "
                           "'%2', %3, 4, '%4', %5, '%6')")
                .arg(mesa, nombre, telefono, iso(fecha), hora, estado));
    }
    void seed() {
        reserve("M1", "Beatriz", today, "'21:00:00'", "'0414-5550101'");
        reserve("M2", "Ana", today, "'13:30:00'");
        reserve("M3", "Completada", today, "'12:00:00'", "NULL", "completada");
        reserve("M4", "Sin hora", otherDay, "NULL", "'0212'");
        reserve("M5", "Carlos", nextMonthDay, "'20:15:00'", "'0416'");
    }
    ReservationsCalendarScreen &open() {
        screen = new ReservationsCalendarScreen(*shell);
        shell->navigator()->replaceAll(screen);
        if (!QTest::qWaitFor([this] { return ReservationsCalendarProbe::loaded(*screen); }))
            QTest::qFail("The month did not load", __FILE__, __LINE__);
        return *screen;
    }
    // "title|subtitle|time" of each card under the calendar.
    QStringList cards() const {
        QStringList shown;
        for (const QVariant &card : screen->reservations()) {
            const auto value = card.value<ReservationCard>();
            shown << value.title + "|" + value.subtitle + "|" + value.hora;
        }
        return shown;
    }
    QStringList marksOf(QList<QDate> days) const {
        std::sort(days.begin(), days.end());
        QStringList marks;
        for (QDate day : days)
            marks << iso(day);
        return marks;
    }

private slots:
    void init() {
        base.emplace();
        shell.emplace(homeRouting());
    }
    void cleanup() {
        shell.reset();
        base.reset();
    }

    void selectionRules_data() {
        QTest::addColumn<QDate>("selected");
        QTest::addColumn<QDate>("focused");
        QTest::addColumn<QDate>("tapped");
        QTest::addColumn<DaySelection>("selection");
        const QDate march(2025, 3, 7);
        QTest::newRow("the selected day again") << march << march << march << DaySelection::none;
        QTest::newRow("a day of the month shown")
            << march << march << QDate(2025, 3, 31) << DaySelection::select;
        QTest::newRow("the selected day is elsewhere")
            << march << QDate(2025, 4, 1) << QDate(2025, 4, 30) << DaySelection::select;
        QTest::newRow("a day of the next month in the grid")
            << march << march << QDate(2025, 4, 2) << DaySelection::selectAndLoadMonth;
        QTest::newRow("a day of the month before in the grid")
            << march << march << QDate(2025, 2, 28) << DaySelection::selectAndLoadMonth;
        QTest::newRow("the first day")
            << march << QDate(2020, 1, 5) << QDate(2020, 1, 1) << DaySelection::select;
        QTest::newRow("before the first day")
            << march << QDate(2020, 1, 5) << QDate(2019, 12, 31) << DaySelection::none;
        QTest::newRow("the last day")
            << march << QDate(2030, 12, 5) << QDate(2030, 12, 31) << DaySelection::select;
        QTest::newRow("after the last day")
            << march << QDate(2030, 12, 5) << QDate(2031, 1, 1) << DaySelection::none;
        QTest::newRow("no day") << march << march << QDate() << DaySelection::none;
    }

    void selectionRules() {
        QFETCH(QDate, selected);
        QFETCH(QDate, focused);
        QFETCH(QDate, tapped);
        QFETCH(DaySelection, selection);
        QCOMPARE(daySelection(selected, focused, tapped), selection);
    }

    void monthRange_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<int>("months");
        QTest::addColumn<QDate>("reached");
        QTest::newRow("next") << QDate(2025, 1, 31) << 1 << QDate(2025, 2, 1);
        QTest::newRow("over the year") << QDate(2025, 12, 15) << 1 << QDate(2026, 1, 1);
        QTest::newRow("back to January 2020") << QDate(2020, 2, 29) << -1 << QDate(2020, 1, 1);
        QTest::newRow("before January 2020") << QDate(2020, 1, 1) << -1 << QDate();
        QTest::newRow("to December 2030") << QDate(2030, 11, 30) << 1 << QDate(2030, 12, 1);
        QTest::newRow("after December 2030") << QDate(2030, 12, 1) << 1 << QDate();
    }

    // The arrows reach January 2020 to December 2030 and no further.
    void monthRange() {
        QFETCH(QDate, from);
        QFETCH(int, months);
        QFETCH(QDate, reached);
        QCOMPARE(steppedMonth(from, months).value_or(QDate()), reached);
        QCOMPARE(clampToCalendar(QDate(2019, 6, 1)), QDate(2020, 1, 1));
        QCOMPARE(clampToCalendar(QDate(2031, 6, 1)), QDate(2030, 12, 31));
    }

    // Opening lists today's active reservations by time and marks the month's days; the next
    // month loads with its marks while the list follows the selected day, which lies outside
    // it; a day of that month lists its reservations, and tapping it again changes nothing.
    void monthsDaysAndTheirReservations() {
        seed();
        ReservationsCalendarScreen &calendar = open();
        QCOMPARE(calendar.loadState(), LoadState::Ready);
        QCOMPARE(calendar.selectedDay(), iso(today));
        QCOMPARE(cards(), QStringList({"Ana (M2)|4 personas - Tel: N/A|13:30",
                                       "Beatriz (M1)|4 personas - Tel: 0414-5550101|21:00"}));
        QCOMPARE(calendar.markedDays(), marksOf({today, otherDay}));

        calendar.moveMonth(1);
        QCOMPARE(calendar.focusedDay(), iso(QDate(today.year(), today.month(), 1).addMonths(1)));
        QTRY_COMPARE(calendar.markedDays(), marksOf({nextMonthDay}));
        QCOMPARE(calendar.selectedDay(), iso(today));
        QCOMPARE(cards(), QStringList());

        calendar.selectDay(iso(nextMonthDay));
        QCOMPARE(cards(), QStringList({"Carlos (M5)|4 personas - Tel: 0416|20:15"}));
        QSignalSpy changes(&calendar, &ReservationsCalendarScreen::calendarChanged);
        calendar.selectDay(iso(nextMonthDay));
        QCOMPARE(changes.count(), 0);

        calendar.moveMonth(-1);
        QTRY_COMPARE(calendar.markedDays(), marksOf({today, otherDay}));
        calendar.selectDay(iso(otherDay));
        QCOMPARE(cards(), QStringList({"Sin hora (M4)|4 personas - Tel: 0212|00:00"}));
    }

    // A month that cannot be read is not a month without reservations: over a loaded calendar
    // the red notice says so and the marks and list shown stay; "Reintentar" reads it again.
    void anOutageKeepsWhatWasShown() {
        seed();
        ReservationsCalendarScreen &calendar = open();
        base->db.admin().exec(QStringLiteral("RENAME TABLE reserva TO reserva_fuera"));
        calendar.moveMonth(1);
        QTRY_VERIFY(shell->notices()->showing());
        const QString notice = shell->notices()->text();
        QVERIFY2(notice.startsWith(QStringLiteral("Error al cargar las reservas: ")) &&
                     notice.contains(QStringLiteral("Error al obtener reservas por mes: ")),
                 qPrintable(notice));
        QCOMPARE(calendar.loadState(), LoadState::Ready);
        QVERIFY(calendar.monthUnread());
        QCOMPARE(calendar.markedDays(), marksOf({today, otherDay}));
        QCOMPARE(cards().size(), 2);

        base->db.admin().exec(QStringLiteral("RENAME TABLE reserva_fuera TO reserva"));
        calendar.retry();
        QTRY_COMPARE(calendar.markedDays(), marksOf({nextMonthDay}));
        QVERIFY(!calendar.monthUnread());
    }

    // A first month that cannot be read shows the error panel, never an empty calendar, until
    // "Reintentar" reads it.
    void aFailedFirstLoadShowsTheErrorPanel() {
        seed();
        base->db.admin().exec(QStringLiteral("RENAME TABLE reserva TO reserva_fuera"));
        ReservationsCalendarScreen &calendar = open();
        QCOMPARE(calendar.loadState(), LoadState::Failed);
        QVERIFY(calendar.failureText().startsWith(
            QStringLiteral("Error al obtener reservas por mes: ")));

        base->db.admin().exec(QStringLiteral("RENAME TABLE reserva_fuera TO reserva"));
        calendar.retry();
        QCOMPARE(calendar.loadState(), LoadState::Loading);
        QTRY_COMPARE(calendar.loadState(), LoadState::Ready);
        QCOMPARE(cards().size(), 2);
    }

    // The next month's answer arrives only after the user went on to the month after it: it is
    // dropped, and the month moved to stays on screen.
    void aLateMonthAnswerIsDropped() {
        seed();
        const QDate monthAfter = nextMonthDay.addMonths(1);
        reserve("M6", "Diana", monthAfter, "'19:00:00'");
        ReservationsCalendarScreen &calendar = open();

        QPromise<void> gate;
        gate.start();
        auto answered = std::make_shared<bool>(false);
        ReservationsCalendarScreen::Reader &reader = ReservationsCalendarProbe::reader(calendar);
        reader = [read = reader, gate = gate.future(), answered,
                  calls = std::make_shared<int>(0)](QDate month) {
            return ++*calls == 1 ? heldBack(gate, read, month, answered) : read(month);
        };
        calendar.moveMonth(1); // held back
        calendar.moveMonth(1);
        QTRY_COMPARE(calendar.markedDays(), marksOf({monthAfter}));
        QVERIFY(ReservationsCalendarProbe::loaded(calendar));

        gate.finish();
        QTRY_VERIFY(*answered);
        QCoreApplication::processEvents();
        QCOMPARE(calendar.markedDays(), marksOf({monthAfter}));
        QVERIFY(!calendar.monthUnread());
    }

    // Tapping a day of the next month among the grid's neighbouring days selects it, shows
    // that month and loads it, so its reservations are listed.
    void aNeighbouringMonthsDayLoadsItsMonth() {
        seed();
        ReservationsCalendarScreen &calendar = open();
        calendar.selectDay(iso(nextMonthDay));
        QCOMPARE(calendar.focusedDay(), iso(nextMonthDay));
        QTRY_COMPARE(calendar.markedDays(), marksOf({nextMonthDay}));
        QCOMPARE(cards(), QStringList({"Carlos (M5)|4 personas - Tel: 0416|20:15"}));
    }
};

QTEST_MAIN(TestReservationsCalendarFlows)
#include "tst_reservations_calendar_flows.moc"
