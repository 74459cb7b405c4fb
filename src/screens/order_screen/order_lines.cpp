/*
 * Turns a table's stored order into what the order screen shows and decides with: each line's card
 * text, the order total, how long ago a line was ordered, and which tables may receive the order.
 * Every function is pure and takes all it needs as arguments; lineTime takes `now` rather than
 * reading the clock. lineTime relies on the local orderedAt to parse the stored date and hour, and
 * on plural to word the counts.
 */
#include "screens/order_screen/order_lines.h"

#include "core/diagnostics.h"
#include "core/money.h"

OrderLine orderLine(const DataFaveItem &item) {
    const QString desart = item.desart.value_or(QString());
    const QString note = item.desser.value_or(QString());
    // `canven` is printed as stored, and an empty or missing `desart` becomes "Sin descripción"; a
    // price of 5 at 2 units gives formatBs(10) as the amount.
    return {.heading = QStringLiteral("%1x %2")
                           .arg(item.canven)
                           .arg(desart.isEmpty() ? QStringLiteral("Sin descripción") : desart),
            .note = note.isEmpty() ? QString() : QStringLiteral("Nota: ") + note,
            .amount = formatBs(item.preciop * item.canven)};
}

// An order without lines totals 0.0; each line adds its unit price times its units, the same
// product orderLine shows as the line's amount.
double orderTotal(const Order &order) {
    double total = 0.0;
    for (const DataFaveItem &item : order.items)
        total += item.preciop * item.canven;
    return total;
}

namespace {
// The moment a line was ordered; the reason it cannot be read otherwise.
std::variant<QDateTime, QString> orderedAt(const QString &fecha, const QString &horfachab) {
    QDate day;
    // A date containing '-' is read as ISO, keeping only what comes before the first space, so a
    // stored date followed by a time still parses. Anything else must be day/month/year with
    // slashes.
    if (fecha.contains(QLatin1Char('-'))) {
        day = QDate::fromString(fecha.section(QLatin1Char(' '), 0, 0), Qt::ISODate);
    } else {
        const QStringList parts = fecha.split(QLatin1Char('/'));
        // parts[2] is the year, parts[1] the month and parts[0] the day; a part that is not a
        // number reads as 0 and leaves the date invalid.
        if (parts.size() == 3)
            day = QDate(parts[2].toInt(), parts[1].toInt(), parts[0].toInt());
    }
    if (!day.isValid())
        return QStringLiteral("fecha no válida: ") + fecha;
    const QStringList parts = horfachab.split(QLatin1Char(':'));
    bool hourRead = false;
    bool minuteRead = false;
    // Only hour and minute are read, so "14:30:00" gives 14:30 and its seconds are ignored; fewer
    // than two parts gives an invalid time.
    const QTime time = parts.size() < 2 ? QTime()
                                        : QTime(parts[0].trimmed().toInt(&hourRead),
                                                parts[1].trimmed().toInt(&minuteRead));
    // The read flags catch a part that is not a number: "ab:30" would otherwise read as hour 0 and
    // build a valid 00:30.
    if (!hourRead || !minuteRead || !time.isValid())
        return QStringLiteral("hora no válida: ") + horfachab;
    return QDateTime(day, time);
}

QString plural(qint64 count, const QString &one, const QString &many) {
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}
} // namespace

LineTime lineTime(const std::optional<QString> &fecha, const std::optional<QString> &horfachab,
                  const QDateTime &now) {
    // The generic message and the raw `horfachab` (or "N/A") are the answer whenever the time
    // cannot be worked out, so the dialog still shows what was stored.
    LineTime time{QStringLiteral("No se pudo determinar la hora."),
                  horfachab.value_or(QStringLiteral("N/A"))};
    // A missing or empty date or hour is not logged; only a value that fails to parse is.
    if (fecha.value_or(QString()).isEmpty() || horfachab.value_or(QString()).isEmpty())
        return time;
    const std::variant<QDateTime, QString> moment = orderedAt(*fecha, *horfachab);
    if (const QString *problem = std::get_if<QString>(&moment)) {
        diagnostics::line(QStringLiteral("Error parseando fecha/hora: ") + *problem);
        time.message = QStringLiteral("Error de formato.");
        return time;
    }
    const qint64 seconds = std::get<QDateTime>(moment).secsTo(now);
    const qint64 minutes = seconds / 60;
    // The negative case is tested first because integer division truncates toward zero: -30
    // seconds gives 0 minutes and would otherwise read as under a minute.
    if (seconds < 0)
        time.message = QStringLiteral("Recién comandado.");
    else if (minutes < 1)
        time.message = QStringLiteral("Hace menos de un minuto.");
    else if (minutes < 60)
        time.message =
            QStringLiteral("Hace %1.")
                .arg(plural(minutes, QStringLiteral("minuto"), QStringLiteral("minutos")));
    else
        time.message =
            QStringLiteral("Hace %1 y %2 min.")
                .arg(plural(minutes / 60, QStringLiteral("hora"), QStringLiteral("horas")))
                .arg(minutes % 60);
    return time;
}

QStringList moveDestinations(const QList<MesaPv> &mesas) {
    QStringList codes;
    // A table qualifies only when every condition holds; a code already taken is skipped, so each
    // destination appears once, in the order the tables were read.
    for (const MesaPv &mesa : mesas)
        if (mesa.statusm == 1 && mesa.alerta == 1 && !mesa.isOcupada && !mesa.isDelivery &&
            !mesa.isMesaAbierta && !mesa.isFantasma && !mesa.isFeria && !mesa.isCortesia &&
            mesa.reserva != 2 && !codes.contains(mesa.mesapvn))
            codes.append(mesa.mesapvn);
    return codes;
}
