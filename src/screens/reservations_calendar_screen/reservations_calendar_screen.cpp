/*
 * Drives the reservations calendar screen: the constructor takes today's date clamped to the
 * calendar and starts loading its month, and taps and arrows move the focused and selected days
 * and load new months. Each load goes through _readMonth and is numbered in _loads, and only the
 * newest answer replaces _events and _loadedMonth. Every change is announced through
 * calendarChanged for the view to re-read.
 */
#include "screens/reservations_calendar_screen/reservations_calendar_screen.h"

#include "app/view_list.h"
#include "core/app_error.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

namespace {
// The service is a parameter, so the coroutine's frame holds it.
QCoro::Task<QList<Reserva>> readFrom(std::shared_ptr<MySqlService> service, QDate month) {
    auto reading = service->readActiveReservationsForMonth(month);
    co_return co_await reading;
}
} // namespace

ReservationsCalendarScreen::ReservationsCalendarScreen(AppShell &shell)
    : Screen(shell)
    , _service(MySqlService::create())
    , _readMonth([service = _service](QDate month) { return readFrom(service, month); })
    , _focusedDay(clampToCalendar(QDate::currentDate()))
    , _selectedDay(_focusedDay) {
    _fetchReservationsForMonth(_focusedDay);
}

QVariantList ReservationsCalendarScreen::reservations() const {
    QList<ReservationCard> cards;
    for (const Reserva &reserva : _getEventsForDay(_selectedDay))
        cards.append(reservationCard(reserva));
    return viewList(cards);
}

LoadState::Value ReservationsCalendarScreen::loadState() const {
    if (_loadedMonth.isValid())
        return LoadState::Ready;
    return _isLoading ? LoadState::Loading : LoadState::Failed;
}

bool ReservationsCalendarScreen::monthUnread() const {
    // True when the month shown differs from the last one loaded and no load is pending, e.g.
    // after a failed move to another month.
    return !_isLoading && _loadedMonth.isValid() && !sameMonth(_loadedMonth, _focusedDay);
}

void ReservationsCalendarScreen::selectDay(const QString &day) {
    const QDate tapped = QDate::fromString(day, Qt::ISODate);
    const DaySelection selection = daySelection(_selectedDay, _focusedDay, tapped);
    if (selection == DaySelection::none)
        return;
    _selectedDay = _focusedDay = tapped;
    emit calendarChanged();
    if (selection == DaySelection::selectAndLoadMonth)
        _fetchReservationsForMonth(tapped);
}

void ReservationsCalendarScreen::moveMonth(int months) {
    const std::optional<QDate> month = steppedMonth(_focusedDay, months);
    if (!month)
        return;
    _focusedDay = *month;
    emit calendarChanged();
    _fetchReservationsForMonth(*month);
}

QCoro::Task<> ReservationsCalendarScreen::_fetchReservationsForMonth(QDate month) {
    QPointer self(this);
    // Numbering the load before awaiting lets each answer tell whether a newer load started
    // meanwhile.
    const int load = ++_loads;
    _isLoading = true;
    _error.clear();
    emit calendarChanged();
    QList<Reserva> reservas;
    try {
        auto reading = _readMonth(month);
        reservas = co_await reading;
    } catch (const std::exception &error) {
        if (!self || load != _loads)
            co_return;
        _isLoading = false;
        _error = errorMessage(error);
        // Over a loaded calendar the failure is a notice; what was shown stays.
        if (_loadedMonth.isValid())
            showFailure(QStringLiteral("Error al cargar las reservas: "), error);
        emit calendarChanged();
        co_return;
    }
    if (!self || load != _loads)
        co_return; // gone, or a newer load answers for the month now shown
    _isLoading = false;
    _events = reservationsByDay(reservas);
    _loadedMonth = month;
    emit calendarChanged();
}
