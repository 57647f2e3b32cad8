#pragma once

#include <ostream>

#include "app/RunMode.h"
#include "core/InstallerCore.h"

namespace morlune {

// Installs, or uninstalls when MORLUNE_INSTALL_ACTION is exactly "uninstall", and writes the
// report to `out` in `language`: plain text, or one JSON document as `options` ask. Returns the
// process exit status. While another installer holds the lock it says so once on `err`; when that
// one keeps it past the wait, the refusal is one line on `err`, nothing goes to `out`, and the
// status is 2.
int runHeadless(InstallerCore& core, const Environment& environment, const HeadlessOptions& options,
                Language language, std::ostream& out, std::ostream& err);

// One report line of an install step: "[ok  ] Title — detail".
std::string reportLine(const StepResult& result, Language language);

}  // namespace morlune
