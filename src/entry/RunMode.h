#pragma once

#include "entry/Arguments.h"
#include "contract/Language.h"
#include "platform/System.h"

namespace morlune {

enum class RunMode { headless, layoutReport, window };

// Headless when MORLUNE_INSTALL_HEADLESS is exactly "1"; else the layout report when
// MORLUNE_INSTALL_DUMPLAYOUT is exactly "1"; else the window.
RunMode chooseRunMode(const Environment& environment);

enum class ReportFormat { text, json };

// What a headless run does and how it reports: `quiet` keeps only failures.
struct HeadlessOptions {
    Action action = Action::install;
    ReportFormat report = ReportFormat::text;
    bool dryRun = false;
    bool quiet = false;
};

// How this process runs, from its command line and its environment together.
struct Run {
    RunMode mode = RunMode::window;
    HeadlessOptions options;
};

// A verb runs headless, whatever MORLUNE_INSTALL_HEADLESS says; without one the variables
// choose. The variables are strict: MORLUNE_INSTALL_ACTION empty or "install" installs,
// "uninstall" uninstalls; MORLUNE_INSTALL_REPORT is "text" or "json", MORLUNE_INSTALL_DRYRUN
// "0" or "1"; absent means the first. Any other value, an argument that contradicts a variable
// set, and what a window cannot do (a dry run, a JSON or quiet report) is a failure that says
// why, in `language`: an admin's typo must never turn into a real run, let alone the opposite
// one.
Result<Run> chooseRun(const CommandLine& line, const Environment& environment, Language language);

// True when `environment` holds `name` with exactly `value`.
bool holds(const Environment& environment, const std::string& name, const std::string& value);

}  // namespace morlune
