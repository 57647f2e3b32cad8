#pragma once

#include <ostream>

#include "entry/RunMode.h"
#include "core/InstallerCore.h"

namespace morlune {

// Installs or uninstalls as `options` ask, and writes the report to `out` in `language`: plain
// text (only the failures when quiet), or one JSON document. Returns the
// process exit status. While another installer holds the lock it says so once on `err`; when that
// one keeps it past the wait, the refusal is one line on `err`, nothing goes to `out`, and the
// status is 2.
int runHeadless(InstallerCore& core, const HeadlessOptions& options, Language language,
                std::ostream& out, std::ostream& err);

// The report's first line: "root: <applications> | <home>".
std::string rootLine(const InstallerCore& core);

// One report line of an install step: "[ok  ] Title — detail".
std::string reportLine(const StepResult& result, Language language);

}  // namespace morlune
