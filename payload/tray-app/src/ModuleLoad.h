#pragma once

#include <string>
#include <variant>

namespace morlune::tray_app {

// The entry point `entry` of the module `file` in the bundle's Frameworks folder, beside the
// program's own folder; or why it could not be loaded. The module stays loaded.
std::variant<void*, std::string> loadModuleEntry(const char* file, const char* entry);

}  // namespace morlune::tray_app
