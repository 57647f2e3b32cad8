#pragma once

// The radar, the app's tray and window, lives in a module of its own that `morlune` loads only
// when it shows them: `morlune list` then loads nothing of a window system, and where there is
// no display the app says so in a line of its own instead of Qt's abort.

namespace morlune::tray_app {

// The module's file in the bundle's Frameworks folder, and its entry point, which runs the radar
// with the process's arguments and returns the exit status.
inline constexpr const char* radarModuleFile = "libmorlune-radar.so";
inline constexpr const char* radarModuleEntry = "morlune_radar_main";
using RadarModuleMain = int (*)(int argc, char** argv);

}  // namespace morlune::tray_app
