/*
 * Defines the palette's colours and picks their dark or light variant. Each accessor that the
 * macro generates holds one static ThemeColor. The neutral ones pass two colours through dyn,
 * while the accents pass a single one, which serves both appearances.
 */
#include "theme/Palette.h"

namespace morlune {

QColor ThemeColor::resolve(const QPalette& palette) const {
    // A window colour of 0.12, 0.12, 0.13 has lightness 0.125 and so resolves to dark; exactly 0.5
    // counts as light.
    const bool dark = palette.color(QPalette::Window).lightnessF() < 0.5;
    return dark ? dark_ : light_;
}

// The new alpha is not multiplied with the old: card holds 0.06 and 0.5, and withAlpha(0.3) gives
// 0.3 in both.
ThemeColor ThemeColor::withAlpha(qreal alpha) const {
    QColor dark = dark_;
    QColor light = light_;
    dark.setAlphaF(alpha);
    light.setAlphaF(alpha);
    return {dark, light};
}

namespace {

QColor grey(qreal level, qreal alpha) {
    return QColor::fromRgbF(level, level, level, alpha);
}

QColor srgb(qreal red, qreal green, qreal blue) {
    return QColor::fromRgbF(red, green, blue);
}

ThemeColor dyn(QColor dark, QColor light) {
    return {dark, light};
}

}  // namespace

// Function-local statics: made once on first use, safe when first uses race.
#define MORLUNE_COLOR(name, ...)                    \
    const ThemeColor& Palette::name() {             \
        static const ThemeColor color{__VA_ARGS__}; \
        return color;                               \
    }

MORLUNE_COLOR(base, dyn(srgb(0.12, 0.12, 0.13), Qt::white))
MORLUNE_COLOR(card, dyn(grey(1.0, 0.06), grey(1.0, 0.5)))
MORLUNE_COLOR(cardHi, dyn(grey(1.0, 0.13), grey(0.0, 0.04)))
MORLUNE_COLOR(text, dyn(grey(1.0, 0.94), grey(0.0, 0.88)))
MORLUNE_COLOR(text2, dyn(grey(1.0, 0.62), grey(0.0, 0.56)))
MORLUNE_COLOR(text3, dyn(grey(1.0, 0.40), grey(0.0, 0.36)))
MORLUNE_COLOR(hairline, dyn(grey(1.0, 0.12), grey(0.0, 0.07)))
MORLUNE_COLOR(track, dyn(grey(1.0, 0.08), grey(0.0, 0.08)))

MORLUNE_COLOR(working, srgb(0.27, 0.62, 1.0))
MORLUNE_COLOR(done, srgb(0.26, 0.82, 0.49))
MORLUNE_COLOR(doneFill, srgb(0.12, 0.55, 0.31))
MORLUNE_COLOR(needs, srgb(1.0, 0.32, 0.34))
MORLUNE_COLOR(idle, srgb(0.62, 0.66, 0.72))
MORLUNE_COLOR(iris, srgb(0.486, 0.549, 1.0))
MORLUNE_COLOR(amber, srgb(1.0, 0.69, 0.18))

#undef MORLUNE_COLOR

}  // namespace morlune
