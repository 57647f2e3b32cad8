#pragma once

#include <ostream>

#include "app/RunMode.h"

namespace morlune {

// Whether the window can be drawn: on the user's display, offscreen, or not at all.
enum class Display { available, offscreen, missing };

// A display is there when DISPLAY or WAYLAND_DISPLAY is set and not empty, or when the user
// chose Qt's platform through QT_QPA_PLATFORM. Without one, the layout report, which never shows
// a window, is drawn offscreen, and the window cannot open.
Display displayFor(RunMode mode, const Environment& environment);

// Runs the windowed installer or the layout report (`mode`) in the window module, which is
// loaded from the installer bundle only now. Without a display for the window, or without a
// module that loads, writes one line to `err` saying so and returns 2; otherwise returns the
// module's exit status.
int runWindowModule(RunMode mode, const Environment& environment, int argc, char** argv,
                    std::ostream& err);

}  // namespace morlune
