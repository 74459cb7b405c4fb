#include "core/integer_part.h"

#include "core/app_error.h"

#include <QLocale>
#include <limits>

std::optional<qint64> integerPart(double number) {
    // -2^63 and 2^63 are exact doubles; NaN fails both comparisons.
    constexpr double bound = 0x1p63;
    if (!(number >= -bound && number < bound))
        return std::nullopt;
    return qint64(number);
}

qint64 integerPart(double number, const QString &what) {
    if (const auto integer = integerPart(number))
        return *integer;
    throw AppError(QStringLiteral("Número fuera del rango de los enteros en %1: %2")
                       .arg(what, QString::number(number, 'g', QLocale::FloatingPointShortest)));
}

qint64 integerPart(const QJsonValue &number, const QString &what) {
    // toInteger() gives the fallback for reals with a fraction and for out-of-range numbers.
    constexpr qint64 notWhole = std::numeric_limits<qint64>::min();
    const qint64 whole = number.toInteger(notWhole);
    return whole != notWhole ? whole : integerPart(number.toDouble(), what);
}
