#pragma once

#include <QColor>
#include <QIcon>

#include "Overview.h"

namespace morlune::tray_app {

// The tray icon for a look, drawn at every size a tray asks for: a radar screen that is grey and
// still when nothing is going on, green when sessions are idle, blue with a sweep while one works,
// and an orange disc with an exclamation mark when one needs the user.
QIcon radarIcon(Look look);

// The colour that stands for a session's standing, and a small dot of it for list rows.
QColor standingColor(Standing standing);
QIcon standingDot(Standing standing);

}  // namespace morlune::tray_app
