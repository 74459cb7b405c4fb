#pragma once

#include "app/load_state.h"
#include "app/screen.h"
#include "screens/reservations_calendar_screen/reservations_calendar.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QVariantList>
#include <functional>
#include <memory>

class MySqlService;

// The active table reservations month by month: a month grid marking the days that have
// reservations and, under it, the reservations of the selected day. It only reads.
//
// Every month load is numbered and only the newest one's answer is shown, so a slow month never
// replaces the one the user moved to. A failed load is not a month without reservations: the
// first one shows the error panel, a later one keeps what was shown and says so.
class ReservationsCalendarScreen : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened from the menus")
    Q_PROPERTY(QString focusedDay READ focusedDay NOTIFY calendarChanged)
    Q_PROPERTY(QString selectedDay READ selectedDay NOTIFY calendarChanged)
    Q_PROPERTY(QString firstDay READ firstDay CONSTANT)
    Q_PROPERTY(QString lastDay READ lastDay CONSTANT)
    Q_PROPERTY(QStringList markedDays READ markedDays NOTIFY calendarChanged)
    Q_PROPERTY(QVariantList reservations READ reservations NOTIFY calendarChanged)
    Q_PROPERTY(LoadState::Value loadState READ loadState NOTIFY calendarChanged)
    Q_PROPERTY(bool monthUnread READ monthUnread NOTIFY calendarChanged)
    Q_PROPERTY(QString failureText READ failureText NOTIFY calendarChanged)

public:
    using Reader = std::function<QCoro::Task<QList<Reserva>>(QDate month)>;

    // Opens on today and starts loading its month.
    explicit ReservationsCalendarScreen(AppShell &shell);

    QString title() const override { return QStringLiteral("Calendario de Reservas"); }
    QUrl view() const override {
        return QUrl(
            QStringLiteral("qrc:/Restaurante/ReservationsCalendar/ReservationsCalendarView.qml"));
    }

    // Days as "yyyy-MM-dd".
    QString focusedDay() const { return _focusedDay.toString(Qt::ISODate); }
    QString selectedDay() const { return _selectedDay.toString(Qt::ISODate); }
    QString firstDay() const { return calendarFirstDay().toString(Qt::ISODate); }
    QString lastDay() const { return calendarLastDay().toString(Qt::ISODate); }
    QStringList markedDays() const { return ::markedDays(_events); }
    // The selected day's reservations, as cards.
    QVariantList reservations() const;
    // Loading until the first month has loaded, failed when that load failed, ready after.
    LoadState::Value loadState() const;
    // The month shown could not be read (its marks are missing, not absent).
    bool monthUnread() const;
    QString failureText() const { return _error; }

    // A tap on a day of the grid, "yyyy-MM-dd".
    Q_INVOKABLE void selectDay(const QString &day);
    // The arrows: the month before (-1) or after (+1), within the calendar's range.
    Q_INVOKABLE void moveMonth(int months);
    // "Reintentar": the month shown again.
    Q_INVOKABLE void retry() { _fetchReservationsForMonth(_focusedDay); }

signals:
    void calendarChanged();

private:
    friend class ReservationsCalendarProbe; // tests hold a month's answer back

    QCoro::Task<> _fetchReservationsForMonth(QDate month);
    QList<Reserva> _getEventsForDay(QDate day) const { return _events.value(day); }

    std::shared_ptr<MySqlService> _service;
    Reader _readMonth; // from the service; tests hold an answer back to make it late

    ReservationDays _events;
    QDate _focusedDay;
    QDate _selectedDay;
    QDate _loadedMonth; // a day of the month _events holds; invalid before the first load
    bool _isLoading = true;
    QString _error; // the newest load's failure; empty when it succeeded
    int _loads = 0; // the newest load's number: older answers are dropped
};
