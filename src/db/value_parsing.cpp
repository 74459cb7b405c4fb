/*
 * Turns column Values into plain numbers, dates and times. The parse functions fall back to 0,
 * false or nullopt for a value of the wrong kind, while requireNumber and requireInteger throw
 * AppError. Every real reading goes through realOf, which parses the value's text form, so a
 * Decimal keeps its exact server text until this point. parseInt truncates reals and decimals
 * through integerPart.
 */
#include "db/value_parsing.h"

#include "core/app_error.h"
#include "core/diagnostics.h"
#include "core/integer_part.h"

namespace {

bool isText(const Value &value) {
    return value.holds<QString>() || value.holds<QByteArray>();
}

// Numbers exactly; texts parsed.
std::optional<double> realOf(const Value &value) {
    // Even a qint64 or double is read back from its toText form. Whitespace is trimmed and the
    // C-locale parser is used, so " 12.5 " gives 12.5 while "12,5" fails and gives nullopt.
    bool ok = false;
    const double parsed = value.toText().trimmed().toDouble(&ok);
    return ok ? std::optional(parsed) : std::nullopt;
}

} // namespace

double parseNum(const Value &value) {
    // Null, dates and durations skip parsing. A text that is not a number also ends as 0.0,
    // silently, unlike the overload below.
    if (value.isNumber() || isText(value))
        return realOf(value).value_or(0.0);
    return 0.0;
}

double parseNum(const Value &value, const QString &key, const QString &operation) {
    // Null is checked first so that the message can name the operation that read the field.
    if (value.isNull()) {
        diagnostics::line(QStringLiteral("DEBUG: Field %1 is null in %2").arg(key, operation));
        return 0.0;
    }
    if (value.isNumber())
        return realOf(value).value_or(0.0);
    if (isText(value)) {
        if (const auto parsed = realOf(value))
            return *parsed;
        diagnostics::line(
            QStringLiteral("DEBUG: Error parsing %1: \"%2\"").arg(key, value.toText()));
        return 0.0;
    }
    diagnostics::line(
        QStringLiteral("DEBUG: Unexpected type for %1: %2").arg(key, value.typeName()));
    return 0.0;
}

qint64 parseInt(const Value &value) {
    if (value.isNull())
        return 0;
    // An integer is returned as is, so values beyond 2^53 keep every digit that the double route
    // would lose.
    if (value.holds<qint64>())
        return value.get<qint64>();
    // A real or decimal passes through a double and is truncated by integerPart, e.g. 3.9 gives 3.
    if (value.isNumber())
        return integerPart(realOf(value).value_or(0.0), QStringLiteral("una columna"));
    // Everything else, including bytes, dates and durations, is parsed from its text form as a
    // base-10 integer. So "12.5" fails and gives 0, unlike the real path.
    bool ok = false;
    const qint64 parsed = value.toText().trimmed().toLongLong(&ok, 10);
    return ok ? parsed : 0;
}

bool parseFlag(const Value &value) {
    // Only the qint64 alternative counts, so a real 1.0 or the text "1" gives false. Value(true)
    // is stored as the integer 1 and gives true.
    return value.holds<qint64>() && value.get<qint64>() == 1;
}

double requireNumber(const Value &value, const QString &column, double nullValue) {
    if (value.isNull())
        return nullValue;
    // Texts are rejected even when they hold a number, unlike parseNum.
    if (!value.isNumber())
        throw AppError(
            QStringLiteral("La columna %1 no es numérica: %2").arg(column, value.typeName()));
    return realOf(value).value_or(0.0);
}

qint64 requireInteger(const Value &value, const QString &column) {
    if (value.isNull())
        return 0;
    // A real such as 3.0 or a decimal throws as well.
    if (!value.holds<qint64>())
        throw AppError(
            QStringLiteral("La columna %1 no es un entero: %2").arg(column, value.typeName()));
    return value.get<qint64>();
}

std::optional<QDate> parseDate(const Value &value) {
    if (value.holds<QDate>())
        return value.get<QDate>();
    // The time of day is dropped.
    if (value.holds<QDateTime>())
        return value.get<QDateTime>().date();
    return std::nullopt;
}

std::optional<QDateTime> parseDateTime(const Value &value) {
    if (value.holds<QDateTime>())
        return value.get<QDateTime>();
    // A date becomes local midnight through startOfDay.
    if (value.holds<QDate>())
        return value.get<QDate>().startOfDay();
    return std::nullopt;
}

std::optional<QString> parseHourMinute(const Value &value) {
    if (!value.holds<Value::Duration>())
        return std::nullopt;
    // duration_cast truncates the seconds, e.g. 90 min 59 s gives 90 and "01:30". Hours are not
    // wrapped at a day, so 1500 minutes gives "25:00".
    const auto minutes =
        std::chrono::duration_cast<std::chrono::minutes>(value.get<Value::Duration>()).count();
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}
