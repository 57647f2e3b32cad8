#pragma once

#include <ostream>

#include <nlohmann/json.hpp>

#include "core/InstallerCore.h"
#include "core/UninstallReport.h"

namespace morlune {

// The report of a headless run as one JSON document, for the scripts and tools that admins run:
// keys, step names and status words are fixed, only `detail` is in the user's language. Its
// shape is deploy/report.schema.json.
// Writes `report` to `out`, indented, with a line feed.
void writeJson(const nlohmann::json& report, std::ostream& out);

nlohmann::json jsonInstallReport(const InstallerCore& core, const InstallReport& report,
                                 bool dryRun, Language language);
nlohmann::json jsonUninstallReport(const InstallerCore& core, const Uninstalled& uninstalled,
                                   const UninstallReport& report, bool dryRun, Language language);

}  // namespace morlune
