#pragma once

#include <string>
#include <vector>

namespace morlune {

// The installer's whole run for the command line `arguments` (`argc` and `argv` as the process
// got them, for the window): the installer's program and the uninstaller that the installed app
// carries both start here, so that the two take a home out alike. Returns the exit status.
int runInstaller(const std::vector<std::string>& arguments, int argc, char** argv);

}  // namespace morlune
