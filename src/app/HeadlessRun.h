#pragma once

#include <ostream>

#include "core/InstallerCore.h"

namespace morlune {

// Installs, or uninstalls when MORLUNE_INSTALL_ACTION is exactly "uninstall", and writes the
// plain-text report to `out`. Returns the process exit status.
int runHeadless(InstallerCore& core, const Environment& environment, std::ostream& out);

// One report line of an install step: "[ok  ] Title — detail".
std::string reportLine(const StepResult& result);

}  // namespace morlune
