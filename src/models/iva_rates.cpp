/*
 * Maps tax types to the rates of an IvaRates and prints the rates for diagnostics.
 */
#include "models/iva_rates.h"

namespace {

QString realText(double value) {
    // Uses 15 significant digits in 'g' form, and a whole number gets ".0" so it reads as a real.
    // For example, 16 gives "16.0", 12.5 stays "12.5" and 1e20 stays "1e+20".
    QString text = QString::number(value, 'g', 15);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

double IvaRates::rateFor(int ivaType) const {
    switch (ivaType) {
    case ivatype::general:
        return ivag;
    case ivatype::reducido:
        return ivar;
    case ivatype::adicional:
        return ivaa;
    // This covers exento, excluido, sinIva and any value outside 1 to 6.
    default:
        return 0.0;
    }
}

QString IvaRates::toString() const {
    return QStringLiteral("{ivag: %1, ivar: %2, ivaa: %3}")
        .arg(realText(ivag), realText(ivar), realText(ivaa));
}
