/*
 * Computes sRGB relative luminance and the WCAG contrast ratio from it, and picks white or
 * darkText for text on a background.
 */
#include "app/theme.h"

#include <algorithm>
#include <cmath>

namespace palette {
namespace {
// Relative luminance of an sRGB colour.
double luminance(const QColor &color) {
    const auto linear = [](double channel) {
        // Each 0..1 channel is linearised: below the threshold it is divided by 12.92, above it
        // the power curve applies.
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}
} // namespace

double contrastRatio(const QColor &a, const QColor &b) {
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor readableTextOn(const QColor &background) {
    const QColor white(Qt::white);
    // A ratio of exactly 4.5 still picks white. On a white background the ratio is
    // (1+0.05)/(1+0.05) = 1, so darkText is chosen.
    return contrastRatio(white, background) >= 4.5 ? white : darkText;
}
} // namespace palette
