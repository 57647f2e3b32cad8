#pragma once

// The window module: a shared library inside the installer bundle that holds the whole window
// and everything of Qt. The executable loads it only for the runs that need it, so that the
// headless runs load no Qt at all. This header has no Qt in it, so that the entry can name the
// module's one entry point.

namespace morlune {

class Installer;
class System;

// What the window module is asked to do.
enum class WindowModuleTask : int {
    window = 0,        // the windowed installer, until its window is closed
    layoutReport = 1,  // print the window's layout report without showing it
};

// The module's file, in the bundle's Contents/Frameworks folder, and its entry point.
inline constexpr char windowModuleFile[] = "libmorlune-window.so";
inline constexpr char windowModuleEntry[] = "morlune_window_main";
using WindowModuleMain = int (*)(int run, int language, int argc, char** argv, System* system,
                                 Installer* installer);

}  // namespace morlune

// Runs `run` (a WindowModuleTask) with the process's arguments over the entry's `installer`, every text
// in `language` (a Language, as the entry decided it), and returns the exit status. `system` is
// the machine itself, where the bundle's icon is read.
extern "C" int morlune_window_main(int run, int language, int argc, char** argv,
                                   morlune::System* system, morlune::Installer* installer);
