/*
 * Draws the radar icon and the standing dots as vector shapes, with no image files behind them. A
 * request starts by resolving one colour through RadarPalette, then wraps the shapes in a lambda
 * that drawn runs once for each icon size. The shapes are written for one 64 by 64 canvas and
 * scaled down, so a change to a coordinate shows at every size.
 */
#include "RadarIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

#include "RadarPalette.h"

namespace morlune::tray_app {

namespace {

// Idle takes the colour of done, and quiet leaves the switch to share the grey of stale.
Standing standingFor(Look look) {
    switch (look) {
        case Look::needs:
            return Standing::needs;
        case Look::working:
            return Standing::working;
        case Look::idle:
            return Standing::done;
        case Look::quiet:
            break;
    }
    return Standing::stale;
}

// Draws on a 64 by 64 canvas, whatever the pixel size.
void drawRadar(QPainter& painter, Look look, const QColor& color) {
    const QPointF centre(32, 32);
    if (look == Look::needs) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(centre, 30, 30);
        painter.setPen(QPen(Qt::white, 8, Qt::SolidLine, Qt::RoundCap));
        // With the 8 wide round pen the bar covers y 12 to 40 and the point below it y 44 to 52,
        // which leaves a gap of 4.
        painter.drawLine(QPointF(32, 16), QPointF(32, 36));
        painter.drawPoint(QPointF(32, 48));
        return;
    }
    if (look == Look::working) {
        QPainterPath sweep(centre);
        // Qt counts angles anticlockwise from three o'clock, so this starts at twelve and runs 100
        // degrees clockwise, ending just past three.
        sweep.arcTo(QRectF(4, 4, 56, 56), 90, -100);
        sweep.closeSubpath();
        QColor glow = color;
        glow.setAlpha(110);
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawPath(sweep);
    }
    // Takes the sweep's brush off again; otherwise both rings would be filled with the glow.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, 5));
    painter.drawEllipse(centre, 27, 27);
    painter.setPen(QPen(color, 4));
    painter.drawEllipse(centre, 14, 14);
    // Quiet differs in shape too: it has the rings but no centre dot.
    if (look == Look::quiet) return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(centre, 6, 6);
}

QIcon drawn(const std::function<void(QPainter&)>& draw) {
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        // A new pixmap's pixels are uninitialised, so the background must be cleared before
        // painting.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // At size 16 the factor is 0.25, which turns the outer ring's pen of 5 into 1.25 pixels.
        painter.scale(size / 64.0, size / 64.0);
        draw(painter);
        // The painter has to let go of the pixmap before the icon takes it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

QIcon radarIcon(Look look, const QPalette& over) {
    const QColor color = standingColor(standingFor(look), over);
    return drawn([look, color](QPainter& painter) { drawRadar(painter, look, color); });
}

QColor standingColor(Standing standing, const QPalette& over) {
    return RadarPalette::standing(standing).resolve(over);
}

QIcon standingDot(Standing standing) {
    return drawn([standing](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(standingColor(standing));
        painter.drawEllipse(QPointF(32, 32), standing == Standing::stale ? 12 : 18,
                            standing == Standing::stale ? 12 : 18);
    });
}

}  // namespace morlune::tray_app
