#pragma once

#include <ostream>

#include "app/RunMode.h"
#include "core/InstallerCore.h"

namespace morlune {

// Installs, or uninstalls when MORLUNE_INSTALL_ACTION is exactly "uninstall", and writes the
// report to `out`: plain text, or one JSON document as `options` ask. Returns the process exit
// status.
int runHeadless(InstallerCore& core, const Environment& environment, const HeadlessOptions& options,
                std::ostream& out);

// One report line of an install step: "[ok  ] Title — detail".
std::string reportLine(const StepResult& result);

}  // namespace morlune
