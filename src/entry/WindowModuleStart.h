#pragma once

#include <ostream>

#include "entry/RunMode.h"

namespace morlune {

// Where the window is drawn: as a native client of the Wayland compositor, on the X server, on
// the platform the user chose for Qt, offscreen, or not at all.
enum class Display { wayland, x11, chosen, offscreen, missing };

// The user's choice of Qt's platform (QT_QPA_PLATFORM) comes first; then a Wayland session
// (WAYLAND_DISPLAY set and not empty), even where X11 clients are served too, then an X server
// (DISPLAY). Without any, the layout report, which never shows a window, is drawn offscreen, and
// the window cannot open.
Display displayFor(RunMode mode, const Environment& environment);

// Runs the windowed installer or the layout report (`mode`) in the window module, which is
// loaded from the installer bundle only now, over an InstallerCore of `system` built here.
// Without a display for the window, or without a module that loads, writes one line to `err`
// saying so and returns 2; otherwise returns the module's exit status.
// Its texts, and the window's, are in `language`.
int startWindowModule(RunMode mode, System& system, Language language, int argc, char** argv,
                    std::ostream& err);

}  // namespace morlune
