#include "window/GlowView.h"

#include <QEvent>
#include <QPainter>
#include <QRadialGradient>

#include "theme/Palette.h"

namespace morlune {

GlowView::GlowView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    recolor();
}

void GlowView::paintEvent(QPaintEvent*) {
    // In the widget's unit square the circle becomes an ellipse centred in the view that touches
    // the middle of each edge, and it follows every resize.
    QRadialGradient glow(0.5, 0.5, 0.5);
    glow.setCoordinateMode(QGradient::ObjectBoundingMode);
    glow.setColorAt(0, centre_);
    glow.setColorAt(1, rim_);
    QPainter painter(this);
    painter.fillRect(rect(), glow);
}

void GlowView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) recolor();
    QWidget::changeEvent(event);
}

void GlowView::recolor() {
    centre_ = Palette::iris().withAlpha(0.3).resolve(palette());
    rim_ = Palette::iris().withAlpha(0.0).resolve(palette());
    update();
}

}  // namespace morlune
