#pragma once

#include "contract/Language.h"
#include "platform/System.h"

namespace morlune {

enum class RunMode { headless, layoutReport, window };

// Headless when MORLUNE_INSTALL_HEADLESS is exactly "1"; else the layout report when
// MORLUNE_INSTALL_DUMPLAYOUT is exactly "1"; else the window.
RunMode chooseRunMode(const Environment& environment);

enum class ReportFormat { text, json };

// How a headless run reports, and whether it only tells what it would change.
struct HeadlessOptions {
    ReportFormat report = ReportFormat::text;
    bool dryRun = false;
};

// From MORLUNE_INSTALL_REPORT ("text" or "json") and MORLUNE_INSTALL_DRYRUN ("0" or "1"), each
// absent meaning the first. A failure naming the variable and the values it takes when either
// holds anything else: an admin's typo must not turn into a real run.
Result<HeadlessOptions> headlessOptions(const Environment& environment, Language language);

// True when `environment` holds `name` with exactly `value`.
bool holds(const Environment& environment, const std::string& name, const std::string& value);

}  // namespace morlune
