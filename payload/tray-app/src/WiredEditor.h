#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace morlune::tray_app {

// The editor the installer wired for jumping to a session: the first of VS Code, Cursor and
// Windsurf whose command-line launcher is on `searchPath` (PATH's form) and whose extensions
// folder under `home` holds the Morlune extension. The launcher's full path, or none.
std::optional<std::filesystem::path> wiredEditor(const std::filesystem::path& home,
                                                 const std::string& searchPath);

}  // namespace morlune::tray_app
