#pragma once

#include <QColor>
#include <QIcon>
#include <QPalette>

#include "Overview.h"

namespace morlune::tray_app {

// The tray icon for a look, drawn at every size a tray asks for: a radar screen that is grey and
// still when nothing is going on, green when sessions are idle, blue with a sweep while one works,
// and an orange disc with an exclamation mark when one needs the user.
// Over `over`: in the installer's accents where it is dark, as a tray of unknown colour gets it,
// in deeper ones where it is light.
QIcon radarIcon(Look look, const QPalette& over = QPalette(Qt::black));

// The colour that stands for a session's standing over `over`, and a small dot of it for menus.
QColor standingColor(Standing standing, const QPalette& over = QPalette(Qt::black));
QIcon standingDot(Standing standing);

}  // namespace morlune::tray_app
