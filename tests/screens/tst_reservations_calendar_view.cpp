// The reservations calendar's real view, rendered offscreen against the real database: moving
// through the months with the arrows, the day marks, picking a day (of the month shown or of a
// neighbouring month in the grid), the calendar's ends, and a first month that cannot be read.

#include "app/app_shell.h"
#include "app/home_routing.h"
#include "screens/reservations_calendar_screen/reservations_calendar_screen.h"
#include "support/program_window.h"
#include "support/quick_items.h"
#include "support/service_fixture.h"

#include <QPointer>
#include <QQuickItem>
#include <QTest>

namespace {
const QStringList monthNames = {"Enero",      "Febrero", "Marzo",     "Abril",
                                "Mayo",       "Junio",   "Julio",     "Agosto",
                                "Septiembre", "Octubre", "Noviembre", "Diciembre"};
QString titleOf(QDate day) {
    return monthNames[day.month() - 1] + " " + QString::number(day.year());
}
} // namespace

class TestReservationsCalendarView : public QObject, quickitems::ViewDriver {
    Q_OBJECT

    std::optional<ServiceFixture> base;
    std::optional<AppShell> shell;
    std::optional<ProgramWindow> program;
    QPointer<ReservationsCalendarScreen> screen;

    const QDate today = QDate::currentDate();
    const QDate nextMonthDay = QDate(today.year(), today.month(), 1).addMonths(1).addDays(9);

    void reserve(const QString &mesa, const QString &nombre, QDate fecha) {
        base->db.admin().exec(
            QStringLiteral("INSERT INTO reserva (mesapvn_fk, nombre_cliente, cantidad_personas, "
                           "fecha_reserva, hora_reserva) VALUES ('%1', '%2', 2, '%3', '20:00')")
                .arg(mesa, nombre, fecha.toString(Qt::ISODate)));
    }
    void open() {
        screen = new ReservationsCalendarScreen(*shell);
        shell->navigator()->replaceAll(screen);
    }
    bool marked(const QString &day) const {
        QQuickItem *cell = item(day);
        return cell && shows(QStringLiteral("dayMark"), cell);
    }

private slots:
    void init() {
        base.emplace();
        shell.emplace(homeRouting());
        program.emplace(*shell);
        window = program->window;
        QVERIFY(window);
        window->resize(400, 800);
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    void cleanup() {
        program.reset();
        shell.reset();
        base.reset();
    }

    // The arrows move a month and load it; its marked day lists its reservation when tapped.
    void monthsAndDays() {
        reserve("M1", "Hoy", today);
        reserve("M2", "Luego", nextMonthDay);
        open();
        QTRY_COMPARE(text("monthTitle"), titleOf(today));
        QTRY_COMPARE(text("reservationTitle"), QStringLiteral("Hoy (M1)"));
        QVERIFY(marked("day:" + QString::number(today.day())));

        click("nextMonth");
        QTRY_COMPARE(text("monthTitle"), titleOf(nextMonthDay));
        QTRY_VERIFY(marked("day:10"));
        QVERIFY(!shows("reservationTitle"));
        click("day:10");
        QTRY_COMPARE(text("reservationTitle"), QStringLiteral("Luego (M2)"));
        QCOMPARE(text("reservationTime"), QStringLiteral("20:00"));

        click("previousMonth");
        QTRY_COMPARE(text("monthTitle"), titleOf(today));
        QTRY_VERIFY(marked("day:" + QString::number(today.day())));
    }

    // January 2020 shows the first days of February in its last week: tapping one shows and
    // loads February. The calendar goes back no further than January 2020 and on no further
    // than December 2030.
    void neighbouringDaysAndTheEnds() {
        reserve("M3", "Febrero", QDate(2020, 2, 1));
        open();
        QTRY_COMPARE(text("monthTitle"), titleOf(today));
        screen->selectDay(QStringLiteral("2020-01-15"));
        QTRY_COMPARE(text("monthTitle"), QStringLiteral("Enero 2020"));
        QVERIFY(!item("previousMonth")->isEnabled());
        QVERIFY(shows("otherDay:2019-12-31")); // drawn, out of reach

        click("otherDay:2020-02-01");
        QTRY_COMPARE(text("monthTitle"), QStringLiteral("Febrero 2020"));
        QTRY_COMPARE(text("reservationTitle"), QStringLiteral("Febrero (M3)"));
        QVERIFY(item("previousMonth")->isEnabled());

        screen->selectDay(QStringLiteral("2030-12-05"));
        QTRY_COMPARE(text("monthTitle"), QStringLiteral("Diciembre 2030"));
        QVERIFY(!item("nextMonth")->isEnabled());
    }

    // A first month that cannot be read shows the error panel rather than an empty calendar;
    // "Reintentar" reads it.
    void aFailedFirstMonth() {
        reserve("M1", "Hoy", today);
        base->db.admin().exec(QStringLiteral("RENAME TABLE reserva TO reserva_fuera"));
        open();
        QTRY_VERIFY(shows("errorDisplay"));
        QVERIFY(!shows("reservationsCalendar"));
        base->db.admin().exec(QStringLiteral("RENAME TABLE reserva_fuera TO reserva"));
        click("reconnectButton");
        QTRY_COMPARE(text("reservationTitle"), QStringLiteral("Hoy (M1)"));
        QVERIFY(!shows("errorDisplay"));
    }
};

QTEST_MAIN(TestReservationsCalendarView)
#include "tst_reservations_calendar_view.moc"
