#pragma once

#include <QFont>

namespace morlune::Fonts {

// The installer's font: the rounded system design where a rounded family is installed, else
// Inter, else the default UI font. `size` is in device-independent pixels, the unit of every other
// measure of the window. Never fails.
QFont rounded(qreal size, QFont::Weight weight = QFont::Normal);

}  // namespace morlune::Fonts
