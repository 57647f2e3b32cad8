/*
 * Shows a value from 0 to 1 as a fill over a track. set() stores the target in value_ at once,
 * then either lets movement_ carry shown_ there step by step or assigns it directly. Painting
 * reads shown_, so callers of value() get the target even while the fill is still moving.
 */
#include "window/ProgressBar.h"

#include <QAccessible>
#include <QEasingCurve>
#include <QEvent>
#include <QPainter>
#include <cmath>

#include "theme/Palette.h"
#include "theme/RoundedBox.h"
#include "window/AccessibleProgressBar.h"

namespace morlune {

namespace {

constexpr int barHeight = 3;
constexpr qreal radius = 1.5;
constexpr int movementMs = 250;

// The ease-in-ease-out curve that layers use for their implicit animations.
QEasingCurve layerEasing() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The curve starts at (0, 0) by itself; its last point has to be (1, 1) so that the movement
    // ends exactly on its end value.
    curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
    return curve;
}

}  // namespace

ProgressBar::ProgressBar(QWidget* parent) : QWidget(parent) {
    // The static's initialiser runs once per process, when the first bar is built, so further bars
    // don't install the factory again. The comma expression only supplies a value to store.
    static const bool accessible =
        (QAccessible::installFactory(AccessibleProgressBar::create), true);
    (void)accessible;
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(barHeight);
    movement_.setDuration(movementMs);
    movement_.setEasingCurve(layerEasing());
    connect(&movement_, &QVariantAnimation::valueChanged, this, [this](const QVariant& shown) {
        shown_ = shown.toReal();
        update();
    });
    recolor();
}

void ProgressBar::set(qreal value, bool animated) {
    // Not a number is caught first because std::clamp would pass it through: its comparisons are
    // all false.
    value_ = std::isnan(value) ? 1.0 : std::clamp(value, 0.0, 1.0);
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent change(this, value_);
        QAccessible::updateAccessibility(&change);
    }
    // Stopped first, so that an earlier movement can't overwrite shown_ later. A new one starts
    // where the fill stands: at 0.3 on the way to 0.5, set(0.8) moves it from 0.3 to 0.8.
    movement_.stop();
    if (animated && shown_ != value_) {
        movement_.setStartValue(shown_);
        movement_.setEndValue(value_);
        movement_.start();
        return;
    }
    shown_ = value_;
    update();
}

QSize ProgressBar::sizeHint() const {
    return {0, barHeight};
}

void ProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintRoundedBox(painter, rect(), radius, trackColor_);
    // The fill's length follows the current width, so a resize keeps its proportion at once.
    const QRectF fill(0, 0, width() * shown_, height());
    if (fill.width() > 0) paintRoundedBox(painter, fill, radius, fillColor_);
}

void ProgressBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) recolor();
    QWidget::changeEvent(event);
}

void ProgressBar::recolor() {
    trackColor_ = Palette::track().resolve(palette());
    fillColor_ = Palette::working().resolve(palette());
    update();
}

}  // namespace morlune
