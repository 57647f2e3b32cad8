#pragma once

namespace morlune::tray_app {

// Keeps Qt's note that XDG_RUNTIME_DIR is not set (as under su or sudo) off standard error: Qt
// takes a private folder of its own instead, which serves the app as well. Every other message
// of Qt goes on as before. Called once, before anything of Qt runs.
void quietenRuntimeFolderNote();

}  // namespace morlune::tray_app
