#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

// The system symbols the window shows, as line drawings of our own, looked up by the symbol's
// system name ("macwindow", "link", "chevron.left.forwardslash.chevron.right", "arrow.clockwise").
namespace morlune::Symbols {

// Strokes the symbol `name` in `tint`, scaled to fit `box` and centred in it, with lines as heavy
// as `weight`. A name without a drawing draws nothing.
void paint(QPainter& painter, const QString& name, const QRectF& box, const QColor& tint,
           QFont::Weight weight);

}  // namespace morlune::Symbols
