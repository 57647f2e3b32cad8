/*
 * Draws a button as centred, underlined text without a frame. The underline is part of the font
 * set at construction, and the colours are resolved from the palette at each paint, so none are
 * stored that could go stale.
 */
#include "window/LinkButton.h"

#include <QPainter>
#include <cmath>

#include "theme/Fonts.h"
#include "theme/Palette.h"
#include "theme/RoundedBox.h"

namespace morlune {

namespace {

constexpr int linkHeight = 18;
constexpr qreal ringPadding = 6;
constexpr qreal ringRadius = 5;

}  // namespace

LinkButton::LinkButton(const QString& title, QWidget* parent) : QAbstractButton(parent) {
    QFont font = Fonts::rounded(11.5, QFont::Medium);
    font.setUnderline(true);
    setFont(font);
    setText(title);
    // Tab reaches the link, but a click does not move the focus to it.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
}

QSize LinkButton::sizeHint() const {
    const qreal textWidth = QFontMetricsF(font(), this).horizontalAdvance(text());
    // The padding is there even without focus, so the ring can appear without a new layout.
    return {int(std::ceil(textWidth + 2 * ringPadding)), linkHeight};
}

void LinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        paintRoundedBox(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ringRadius,
                        Qt::transparent, Palette::working().resolve(palette()), 1.5);
    }
    painter.setPen(Palette::text3().resolve(palette()));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace morlune
