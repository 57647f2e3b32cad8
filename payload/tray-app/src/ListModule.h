#pragma once

// What `morlune list` follows with Qt Core, the folder's changes with `--watch` and the other
// machines over ssh, lives in a module of its own that `morlune` loads only then: a list printed
// once of this machine alone loads no Qt at all.

#include <filesystem>

#include "CommandLine.h"
#include "Language.h"

namespace morlune::tray_app {

// The module's file in the bundle's Frameworks folder, and its entry point, which runs the list
// (see `runList`) and returns the exit status.
inline constexpr const char* listModuleFile = "libmorlune-list.so";
inline constexpr const char* listModuleEntry = "morlune_list_main";
using ListModuleMain = int (*)(const std::filesystem::path& folder, ListOptions options,
                               Language language, int argc, char** argv);

}  // namespace morlune::tray_app
