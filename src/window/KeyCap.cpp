/*
 * Draws one key's text centred in a small rounded box, at a fixed size that follows the text.
 * recolor() resolves the three colours from the palette at construction and again on a palette
 * change, so painting only reads stored values.
 */
#include "window/KeyCap.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

#include "theme/Fonts.h"
#include "theme/Palette.h"
#include "theme/RoundedBox.h"

namespace morlune {

namespace {

constexpr int capHeight = 17;
constexpr int narrowest = 18;
constexpr qreal textPadding = 4;
constexpr qreal radius = 5;

}  // namespace

KeyCap::KeyCap(const QString& key, QWidget* parent) : QWidget(parent), key_(key) {
    setFont(Fonts::rounded(10.5, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(key);
    recolor();
}

QSize KeyCap::sizeHint() const {
    const qreal textWidth = QFontMetricsF(font(), this).horizontalAdvance(key_);
    // Rounded up to whole pixels so that the text keeps its full padding: a text 9.2 wide gives
    // ceil(17.2) = 18, and one 20.3 wide gives ceil(28.3) = 29.
    return {std::max(narrowest, int(std::ceil(textWidth + 2 * textPadding))), capHeight};
}

void KeyCap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintRoundedBox(painter, rect(), radius, background_, border_);
    painter.setPen(textColor_);
    painter.drawText(rect(), Qt::AlignCenter, key_);
}

void KeyCap::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) recolor();
    QWidget::changeEvent(event);
}

void KeyCap::recolor() {
    background_ = Palette::cardHi().resolve(palette());
    border_ = Palette::hairline().resolve(palette());
    textColor_ = Palette::text().resolve(palette());
    update();
}

}  // namespace morlune
