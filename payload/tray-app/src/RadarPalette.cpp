/*
 * Supplies the window's colours as pairs, one for dark surroundings and one for light, from which
 * the caller resolves the one that fits its palette. Text greys are black or white at partial
 * opacity, while accents join the installer's dark colour to a deeper light one.
 */
#include "RadarPalette.h"

namespace morlune::tray_app {

namespace {

QColor grey(qreal level, qreal alpha) {
    return QColor::fromRgbF(level, level, level, alpha);
}

QColor srgb(qreal red, qreal green, qreal blue) {
    return QColor::fromRgbF(red, green, blue);
}

// In the dark the installer's accent; in the light a deeper one of the same hue.
ThemeColor accent(const ThemeColor& installers, QColor light) {
    // Resolving over black picks the installer's dark colour once and for all; only the light half
    // is chosen here.
    return {installers.resolve(QPalette(Qt::black)), light};
}

}  // namespace

const ThemeColor& RadarPalette::secondaryText() {
    // Built on the first call and kept, so the reference returned stays valid.
    static const ThemeColor color{grey(1.0, 0.70), grey(0.0, 0.62)};
    return color;
}

const ThemeColor& RadarPalette::faintText() {
    static const ThemeColor color{grey(1.0, 0.62), grey(0.0, 0.56)};
    return color;
}

const ThemeColor& RadarPalette::warningText() {
    static const ThemeColor color = accent(Palette::amber(), srgb(0.62, 0.36, 0.0));
    return color;
}

const ThemeColor& RadarPalette::focus() {
    static const ThemeColor color = accent(Palette::iris(), srgb(0.33, 0.38, 0.90));
    return color;
}

ThemeColor RadarPalette::standing(Standing standing) {
    switch (standing) {
        case Standing::needs:
            return accent(Palette::amber(), srgb(0.72, 0.42, 0.0));
        case Standing::working:
            return accent(Palette::working(), srgb(0.10, 0.45, 0.85));
        case Standing::done:
            return accent(Palette::done(), srgb(0.10, 0.55, 0.28));
        case Standing::started:
            // Violet: neither done's green nor working's blue.
            return {srgb(0.74, 0.62, 1.0), srgb(0.47, 0.29, 0.80)};
        // Unknown and stale, like a value outside the enum, end in the idle grey below.
        case Standing::unknown:
        case Standing::stale:
            break;
    }
    return accent(Palette::idle(), srgb(0.45, 0.48, 0.53));
}

}  // namespace morlune::tray_app
