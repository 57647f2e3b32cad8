#pragma once

#include <QString>
#include <string>
#include <vector>

#include "core/InstallReport.h"
#include "install/Uninstalled.h"
#include "ui/InstallerWindow.h"

namespace morlune {

// What the installer window shows at each point of its flows, worked out from where the install
// stands or from what a run reported, in the user's language. Touches no view and no engine.

// What the primary button does next.
enum class PrimaryAction { install, launch, uninstallAgain };

// The window before any run: the app `installed` or not, the run `sandboxed` or not.
FirstState firstState(bool installed, bool sandboxed);

// The headline and the note under it while a run goes on.
struct RunMessage {
    QString headline;
    QString note;
};
RunMessage installing();
RunMessage uninstalling();
RunMessage waitingForOtherInstaller();

// A step that has just started: its card's status, and the note under the headline.
struct StepStart {
    QString status;
    QString note;
};
// The app step tells when it quits the running app first.
StepStart stepStarted(InstallStep step, bool quitsRunningApp);

// The window at the end of a run, and what the primary button does then.
struct RunOutcome {
    RunEnd end;
    // The primary button in the colour of success.
    bool allSet = false;
    // The editors the reload hint names; none collapses it.
    std::vector<std::string> editorsToReload{};
    PrimaryAction next = PrimaryAction::install;
};
RunOutcome installOutcome(const InstallReport& report);
RunOutcome uninstallOutcome(const Uninstalled& uninstalled);

}  // namespace morlune
