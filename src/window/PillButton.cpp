#include "window/PillButton.h"

#include <QApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QPainter>

#include "theme/Fonts.h"
#include "theme/RoundedBox.h"

namespace morlune {

namespace {

constexpr int pillHeight = 40;
constexpr int titlePadding = 52;
constexpr qreal disabledFillAlpha = 0.45;
constexpr qreal disabledTitleAlpha = 0.75;
constexpr qreal hoverBlend = 0.12;
constexpr qreal focusInset = 2;
const QColor focusRing = QColor::fromRgbF(1, 1, 1, 0.85);

// Moves every component of `color`, alpha included, `fraction` of the way toward `toward`.
QColor blended(const QColor& color, qreal fraction, const QColor& toward) {
    const auto mix = [fraction](qreal from, qreal to) { return from + (to - from) * fraction; };
    return QColor::fromRgbF(mix(color.redF(), toward.redF()), mix(color.greenF(), toward.greenF()),
                            mix(color.blueF(), toward.blueF()),
                            mix(color.alphaF(), toward.alphaF()));
}

}  // namespace

PillButton::PillButton(const QString& title, QWidget* parent) : QAbstractButton(parent) {
    setFont(Fonts::rounded(13, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    setText(title);
    restyle();
}

void PillButton::setTitle(const QString& title) {
    if (title == text()) return;
    setText(title);  // repaints and asks the layout for the new size
}

void PillButton::setFill(const ThemeColor& fill) {
    if (fill == fill_) return;
    fill_ = fill;
    restyle();
}

QSize PillButton::sizeHint() const {
    return {fontMetrics().horizontalAdvance(text()) + titlePadding, pillHeight};
}

void PillButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF bounds = rect();
    const qreal radius = bounds.height() / 2;
    paintRoundedBox(painter, bounds, radius, background_);
    // The focus ring shows only after keyboard navigation, so a click leaves none behind. It
    // follows the pill's outline just inside its edge, where it shows on any fill.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        const QRectF ring = bounds.adjusted(focusInset, focusInset, -focusInset, -focusInset);
        paintRoundedBox(painter, ring, ring.height() / 2, Qt::transparent, focusRing, 2);
    }
    painter.setPen(titleColor_);
    painter.drawText(bounds, Qt::AlignCenter, text());
}

void PillButton::enterEvent(QEnterEvent* event) {
    // Like a tracking area that is active only in the active application.
    if (QGuiApplication::applicationState() == Qt::ApplicationActive) setHovering(true);
    QAbstractButton::enterEvent(event);
}

void PillButton::leaveEvent(QEvent* event) {
    setHovering(false);
    QAbstractButton::leaveEvent(event);
}

void PillButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange) {
        restyle();
    }
    QAbstractButton::changeEvent(event);
}

void PillButton::setHovering(bool hovering) {
    if (hovering == hovering_) return;
    hovering_ = hovering;
    restyle();
}

void PillButton::restyle() {
    const bool enabled = isEnabled();
    titleColor_ = QColor(255, 255, 255);
    titleColor_.setAlphaF(enabled ? 1.0 : disabledTitleAlpha);
    const QColor base = (enabled ? fill_ : fill_.withAlpha(disabledFillAlpha)).resolve(palette());
    background_ = hovering_ && enabled ? blended(base, hoverBlend, Qt::white) : base;
    update();
}

}  // namespace morlune
