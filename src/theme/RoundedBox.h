#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace morlune {

// Paints a rounded box the way a layer draws itself: `background` fills `bounds` with corners of
// `radius`, and a border of `borderWidth` lies inside the bounds, over the background.
void paintRoundedBox(QPainter& painter, const QRectF& bounds, qreal radius,
                     const QColor& background, const QColor& border = Qt::transparent,
                     qreal borderWidth = 1);

}  // namespace morlune
