/*
 * Converts a Value's variant into text, numbers, a type name or a QVariant. Parameter binding
 * sends texts and decimals through toText; toNumber parses text-like alternatives and gives
 * nothing for dates, durations and NULL.
 */
#include "db/value.h"

#include "core/integer_part.h"

#include <iterator>

namespace {
QString durationText(Value::Duration duration) {
    const bool negative = duration.count() < 0;
    // Unsigned, so that the most negative duration has a magnitude too.
    const quint64 micros = quint64(duration.count());
    // Example: -90 000 000 µs becomes 90 000 000 after 0 - micros, that is 90 seconds, printed as
    // -00:01:30; fractions are dropped and hours may exceed two digits.
    const quint64 seconds = (negative ? 0 - micros : micros) / 1'000'000;
    return QStringLiteral("%1%2:%3:%4")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

QString Value::toText() const {
    if (const auto *text = std::get_if<QString>(&_data)) // most values read as text are texts
        return *text;
    return std::visit(
        [](const auto &value) -> QString {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, qint64>)
                return QString::number(value);
            else if constexpr (std::is_same_v<T, double>)
                return QString::number(value, 'g', 17);
            else if constexpr (std::is_same_v<T, Decimal>)
                return value.text;
            else if constexpr (std::is_same_v<T, QString>)
                return value;
            else if constexpr (std::is_same_v<T, QByteArray>)
                return QString::fromLatin1(value);
            else if constexpr (std::is_same_v<T, QDate>)
                return value.toString(Qt::ISODate);
            else if constexpr (std::is_same_v<T, QDateTime>)
                return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            else
                return durationText(value);
        },
        _data);
}

std::optional<double> Value::toNumber() const {
    if (const auto *integer = std::get_if<qint64>(&_data))
        return double(*integer);
    if (const auto *real = std::get_if<double>(&_data))
        return *real;
    if (holds<Decimal>() || holds<QString>() || holds<QByteArray>()) {
        bool ok = false;
        // Surrounding whitespace is ignored; an empty or unparsable text gives no number rather
        // than zero.
        const double parsed = toText().trimmed().toDouble(&ok);
        if (ok)
            return parsed;
    }
    return std::nullopt;
}

std::optional<qint64> Value::toInteger() const {
    if (const auto *integer = std::get_if<qint64>(&_data))
        return *integer;
    // Anything but an integer goes through toNumber, so a decimal or text above 2^53 reaches
    // integerPart already rounded to a double.
    if (const auto number = toNumber())
        return integerPart(*number);
    return std::nullopt;
}

QString Value::typeName() const {
    static const char *const names[] = {"Null",  "int",  "double",   "Decimal", "String",
                                        "Bytes", "Date", "DateTime", "Duration"};
    // The names follow the order of the variant's alternatives; the assertion checks only the
    // count, so reordering the variant needs this table reordered too.
    static_assert(std::size(names) == std::variant_size_v<decltype(_data)>);
    return QString::fromLatin1(names[_data.index()]);
}

QVariant Value::toVariant() const {
    return std::visit(
        [](const auto &value) -> QVariant {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, Decimal>)
                return value.text;
            else if constexpr (std::is_same_v<T, Duration>)
                return qint64(value.count());
            else
                return QVariant::fromValue(value);
        },
        _data);
}
