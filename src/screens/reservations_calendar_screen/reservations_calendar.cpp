/*
 * Pure date rules for the reservations calendar: the fixed range it reaches, month stepping and
 * tap handling within that range, grouping reservations by their stored date, and turning one
 * reservation into its card text.
 */
#include "screens/reservations_calendar_screen/reservations_calendar.h"

#include <algorithm>

QDate calendarFirstDay() {
    return QDate(2020, 1, 1);
}

QDate calendarLastDay() {
    return QDate(2030, 12, 31);
}

QDate clampToCalendar(QDate day) {
    return std::clamp(day, calendarFirstDay(), calendarLastDay());
}

bool sameMonth(QDate a, QDate b) {
    return a.year() == b.year() && a.month() == b.month();
}

std::optional<QDate> steppedMonth(QDate day, int months) {
    // Stepping from the 1st keeps addMonths from clamping a day like the 31st; e.g. 2030-12-15
    // stepped by +1 gives 2031-01-01, past the last day, so none.
    const QDate first = QDate(day.year(), day.month(), 1).addMonths(months);
    if (first < QDate(calendarFirstDay().year(), calendarFirstDay().month(), 1) ||
        first > calendarLastDay())
        return std::nullopt;
    return first;
}

DaySelection daySelection(QDate selected, QDate focused, QDate tapped) {
    // A day outside the range is caught by comparing it with its clamped self; tapping the day
    // already selected also does nothing.
    if (!tapped.isValid() || tapped == selected || tapped != clampToCalendar(tapped))
        return DaySelection::none;
    return sameMonth(tapped, focused) ? DaySelection::select : DaySelection::selectAndLoadMonth;
}

ReservationDays reservationsByDay(const QList<Reserva> &reservas) {
    ReservationDays days;
    for (const Reserva &reserva : reservas)
        days[reserva.fechaReserva.date()].append(reserva);
    return days;
}

QStringList markedDays(const ReservationDays &days) {
    QStringList marked;
    for (auto it = days.cbegin(); it != days.cend(); ++it)
        if (!it.value().isEmpty())
            marked << it.key().toString(Qt::ISODate);
    return marked;
}

ReservationCard reservationCard(const Reserva &reserva) {
    return {.title = reserva.nombreCliente + QStringLiteral(" (") + reserva.mesapvnFk +
                     QStringLiteral(")"),
            .subtitle = QString::number(reserva.cantidadPersonas) +
                        QStringLiteral(" personas - Tel: ") +
                        reserva.telefonoCliente.value_or(QStringLiteral("N/A")),
            .hora = reserva.horaReserva};
}
