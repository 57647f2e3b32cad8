#pragma once

#include <string>
#include <vector>

#include "Language.h"

namespace morlune::tray_app {

// The uninstaller the app carries: the installer's own uninstall, built from the same code, in
// the bundle's Contents/Resources/uninstaller, so that a user can take Morlune out of their home
// once the installer's package is gone. Where it lies for the app's program `executable`
// (<bundle>/Contents/MacOS/morlune).
std::string uninstallerBeside(const std::string& executable);

// The uninstaller beside this very program.
std::string ownUninstaller();

// `morlune --uninstall`: this process becomes the uninstaller, with `arguments`, on the same
// standard streams and environment, so that its report, refusals and exit status are the user's
// to read. Returns only when it could not start: then says why on standard error, status 2.
int becomeUninstaller(const std::vector<std::string>& arguments, Language language);

}  // namespace morlune::tray_app
