#pragma once

#include "Language.h"

namespace morlune::tray_app {

// Shows the radar: loads its module from the bundle and runs it. Without a display (none of
// QT_QPA_PLATFORM, WAYLAND_DISPLAY or DISPLAY set) or without a module that loads, writes one
// line on standard error saying so, in `language`, and returns 2.
int startRadar(int argc, char** argv, Language language);

}  // namespace morlune::tray_app
