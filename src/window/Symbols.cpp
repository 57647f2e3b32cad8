#include "window/Symbols.h"

#include <QHash>
#include <QPainterPath>

namespace morlune::Symbols {

namespace {

// Drawings live in a 24 × 24 square with y growing downward.
constexpr qreal side = 24;

QPainterPath macWindow() {
    QPainterPath path;
    path.addRoundedRect(QRectF(2.5, 4, 19, 16), 3.5, 3.5);
    path.moveTo(2.5, 9);
    path.lineTo(21.5, 9);
    return path;
}

QPainterPath link() {
    // Two chain links along the rising diagonal, overlapping where they hold each other.
    QPainterPath links;
    links.addRoundedRect(QRectF(-11, -3.75, 13, 7.5), 3.75, 3.75);
    links.addRoundedRect(QRectF(-2, -3.75, 13, 7.5), 3.75, 3.75);
    QTransform toSquare;
    toSquare.translate(12, 12);
    toSquare.rotate(-45);
    return toSquare.map(links);
}

QPainterPath codeBrackets() {
    QPainterPath path;
    path.moveTo(7.5, 7);
    path.lineTo(2.5, 12);
    path.lineTo(7.5, 17);
    path.moveTo(16.5, 7);
    path.lineTo(21.5, 12);
    path.lineTo(16.5, 17);
    path.moveTo(14, 4.5);
    path.lineTo(10, 19.5);
    return path;
}

QPainterPath clockwiseArrow() {
    // An open circle that leaves a gap at the upper right, its head at the top pointing onward.
    const QRectF circle(4, 5, 16, 16);
    QPainterPath path;
    path.arcMoveTo(circle, 90);
    path.arcTo(circle, 90, 305);
    path.moveTo(9.5, 1.5);
    path.lineTo(13, 5);
    path.lineTo(9.5, 8.5);
    return path;
}

const QHash<QString, QPainterPath>& drawings() {
    static const QHash<QString, QPainterPath> byName = {
        {QStringLiteral("macwindow"), macWindow()},
        {QStringLiteral("link"), link()},
        {QStringLiteral("chevron.left.forwardslash.chevron.right"), codeBrackets()},
        {QStringLiteral("arrow.clockwise"), clockwiseArrow()},
    };
    return byName;
}

// Line widths in drawing units, heavier with the font weight as the system's symbols are.
qreal lineWidth(QFont::Weight weight) {
    if (weight >= QFont::Bold) return 2.5;
    if (weight >= QFont::DemiBold) return 2.2;
    if (weight >= QFont::Medium) return 2.0;
    return 1.8;
}

}  // namespace

void paint(QPainter& painter, const QString& name, const QRectF& box, const QColor& tint,
           QFont::Weight weight) {
    const auto found = drawings().constFind(name);
    if (found == drawings().cend()) return;
    const qreal scale = std::min(box.width(), box.height()) / side;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.center());
    painter.scale(scale, scale);
    painter.translate(-side / 2, -side / 2);
    painter.setPen(QPen(tint, lineWidth(weight), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(*found);
    painter.restore();
}

}  // namespace morlune::Symbols
