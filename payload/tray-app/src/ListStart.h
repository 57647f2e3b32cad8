#pragma once

#include <filesystem>

#include "CommandLine.h"
#include "Language.h"

namespace morlune::tray_app {

// `morlune list` over `folder` (see `runList`): printed at once where there is nothing else to
// follow, without Qt; with `--watch`, or other machines named in the hosts file, through the
// list's module. A module that does not load is told in one line on standard error, status 1.
int startList(const std::filesystem::path& folder, ListOptions options, Language language, int argc,
              char** argv);

}  // namespace morlune::tray_app
