#pragma once

#include <QColor>
#include <algorithm>
#include <cmath>

// WCAG 2's contrast between colours as a window composites them, for the installer's window and
// the app's alike. Header-only: the support library links no Qt.
namespace morlune::test {

// `top` drawn over the opaque `bottom`.
inline QColor over(const QColor& top, const QColor& bottom) {
    const qreal alpha = top.alphaF();
    const auto mix = [alpha](qreal t, qreal b) { return t * alpha + b * (1 - alpha); };
    return QColor::fromRgbF(mix(top.redF(), bottom.redF()), mix(top.greenF(), bottom.greenF()),
                            mix(top.blueF(), bottom.blueF()));
}

// WCAG 2's relative luminance of an opaque sRGB colour.
inline double luminance(const QColor& color) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

// WCAG 2's contrast ratio of two opaque colours, from 1 to 21.
inline double contrast(const QColor& one, const QColor& other) {
    const double a = luminance(one);
    const double b = luminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// WCAG 2's minimum contrast (1.4.3, 1.4.11). Large text is 24 px, or 18.66 px bold, and more.
constexpr double bodyText = 4.5;
constexpr double largeText = 3.0;
constexpr double marks = 3.0;  // symbols, dots and bars that say something

}  // namespace morlune::test
