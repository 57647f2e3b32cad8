#pragma once

#include <string>

namespace morlune::tray_app {

// Keeps Qt's note that XDG_RUNTIME_DIR is not set (as under su or sudo) off standard error: Qt
// takes a private folder of its own instead, which serves the app as well. Every other message
// of Qt goes on as before. Called once, before anything of Qt runs.
void quietenRuntimeFolderNote();

// Between these two, Qt opens the display. Its messages meanwhile are held back; should it give
// up (a display named but out of reach), `line` alone goes to standard error and the process
// exits with status 2, instead of Qt's abort. Once opened, what was held back goes on.
void openingDisplay(std::string line);
void displayOpened();

}  // namespace morlune::tray_app
