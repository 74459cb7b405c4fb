#pragma once

#include "models/reserva.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The calendar's rules, apart from any screen so a test can check them. Days are calendar dates
// (QDate, "yyyy-MM-dd" towards QML): a reservation's day is the date the server stored, never
// moved through a time zone.

// The first and last days the calendar reaches.
QDate calendarFirstDay();
QDate calendarLastDay();
// `day`, or the nearest day the calendar reaches.
QDate clampToCalendar(QDate day);

// The first day of the month `months` away from the month of `day`; none when that month lies
// outside the calendar.
std::optional<QDate> steppedMonth(QDate day, int months);
bool sameMonth(QDate a, QDate b);

// What tapping `tapped` does while `selected` is the selected day and `focused` a day of the
// month shown: nothing (the same day, or a day outside the calendar), select it in the month
// shown, or select it and load its month (a day of a neighbouring month shown in the grid).
enum class DaySelection { none, select, selectAndLoadMonth };
DaySelection daySelection(QDate selected, QDate focused, QDate tapped);

// A month's reservations by day, each day in the order they came (date and time).
using ReservationDays = QMap<QDate, QList<Reserva>>;
ReservationDays reservationsByDay(const QList<Reserva> &reservas);
// The days that carry a mark, as "yyyy-MM-dd".
QStringList markedDays(const ReservationDays &days);

// One reservation as its card draws it.
struct ReservationCard {
    Q_GADGET
    QML_VALUE_TYPE(reservationCard)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(QString hora MEMBER hora CONSTANT)

public:
    QString title;    // "Ana (M4)"
    QString subtitle; // "4 personas - Tel: 0414…", "N/A" without a phone
    QString hora;     // "HH:mm"

    bool operator==(const ReservationCard &) const = default;
};
ReservationCard reservationCard(const Reserva &reserva);
