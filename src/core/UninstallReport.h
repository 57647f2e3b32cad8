#pragma once

#include <vector>

#include "domain/Uninstalled.h"

namespace morlune {

// How an uninstall is told to the user, decided once for the headless report and the window:
// whether it is complete, what went, what stays and why, in both languages.
struct UninstallReport {
    bool complete;  // nothing that was found stays
    Text headline;  // "Uninstalled", or "Uninstall incomplete"
    // One line for the window: what went ("Removed: …", "Nothing was installed") or, when
    // incomplete, what stays and why ("Not removed: …").
    Text summary;
    std::vector<InstallStep> left;  // the steps of which something stays
    std::vector<Text> lines;        // the headless report: "uninstalled: …", "not removed: …"
    int exitStatus;                 // of a headless run: 0 when complete, else 1
};

UninstallReport reportUninstall(const Uninstalled& uninstalled);

// One step's part of the uninstall in a line for the user, as `summary` tells of the whole.
Text summarise(const Uninstalled::Part& part);

// True when something of `step` stays after the uninstall `report` tells of.
bool isLeft(const UninstallReport& report, InstallStep step);

}  // namespace morlune
