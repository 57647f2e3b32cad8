#pragma once

#include <ostream>

#include <nlohmann/json.hpp>

#include "entry/RunMode.h"
#include "core/InstallerCore.h"

namespace morlune {

// Writes what `core` finds installed to `out` in `language`: a line per item (only those not in
// place when quiet), or one JSON document (deploy/status.schema.json). Changes nothing. Returns
// the exit status: 0 when everything an install puts in place is there and current, else 1.
int runStatus(InstallerCore& core, const HeadlessOptions& options, Language language,
              std::ostream& out);

// The status as one JSON document: keys fixed, no words of either language.
nlohmann::json jsonStatus(const InstallerCore& core, const InstallStatus& status);

}  // namespace morlune
