/*
 * Paints a filled rounded box and strokes its border, if that would be visible, leaving the
 * painter's state as it was.
 */
#include "theme/RoundedBox.h"

namespace morlune {

void paintRoundedBox(QPainter& painter, const QRectF& bounds, qreal radius,
                     const QColor& background, const QColor& border, qreal borderWidth) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(bounds, radius, radius);
    if (border.alpha() > 0 && borderWidth > 0) {
        // A pen straddles its path, so a border 2 wide on radius 8 runs 1 further in with radius
        // 7.
        const qreal inset = borderWidth / 2;
        painter.setPen(QPen(border, borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(bounds.adjusted(inset, inset, -inset, -inset),
                                std::max<qreal>(radius - inset, 0),
                                std::max<qreal>(radius - inset, 0));
    }
    painter.restore();
}

}  // namespace morlune
