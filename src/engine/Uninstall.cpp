// PLACEHOLDER until the uninstall lands.
#include "engine/InstallerCore.h"

namespace morlune {

std::vector<std::string> InstallerCore::uninstall() { return {}; }

}  // namespace morlune
