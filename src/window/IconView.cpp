/*
 * Paints its icon by passing the whole widget rectangle to QIcon::paint at each repaint.
 */
#include "window/IconView.h"

#include <QPainter>

namespace morlune {

IconView::IconView(const QIcon& icon, QWidget* parent) : QWidget(parent), icon_(icon) {}

void IconView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    icon_.paint(&painter, rect(), Qt::AlignCenter);
}

}  // namespace morlune
