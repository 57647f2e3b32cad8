/*
 * Builds the light and dark palettes from one window colour and one text colour each; QPalette
 * derives the remaining roles from the window colour.
 */
#include "Appearance.h"

namespace morlune::test {

namespace {

QPalette withWindow(const QColor& window, const QColor& text) {
    QPalette palette(window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    return palette;
}

}  // namespace

QPalette lightPalette() {
    return withWindow(Qt::white, Qt::black);
}

QPalette darkPalette() {
    return withWindow(QColor::fromRgbF(0.12, 0.12, 0.13), Qt::white);
}

}  // namespace morlune::test
