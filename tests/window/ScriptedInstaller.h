#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "FoundHomes.h"
#include "core/Installer.h"

namespace morlune::test {

// An installer that touches nothing: its runs tell each step's start and end with the report
// the test scripted. A test can hold a run at a step's start, or have it wait for another
// installer, and let it on from the test's thread.
class ScriptedInstaller : public Installer {
  public:
    // What the window asks before a run.
    bool sandboxed = true;
    bool installed = false;
    // What the window finds as it opens: when not set, a complete install when `installed`, else
    // nothing.
    std::optional<InstallStatus> found;
    bool appRunning = false;
    // What the runs end with: by default an install with every step ok and an uninstall that
    // found nothing. One that says it did not run tells of no step.
    InstallReport installReport;
    Uninstalled uninstallReport;
    // The steps at whose start a run holds, just after telling of it, until `letOn`.
    std::set<InstallStep> holdAt;
    // Until `otherInstallerDone`, a run waits for another installer before its first step;
    // given up, it ends without running any, as not run.
    bool otherInstallerAtWork = false;

    ScriptedInstaller();

    // Blocks the test until a run holds at `step`; false after ten seconds without.
    bool waitUntilHeldAt(InstallStep step);
    // Lets the held run on.
    void letOn();
    // Blocks the test until the window answers that a run should give up waiting for another
    // installer, as it does once it is going away; false after ten seconds without. Asking tells
    // the window, once, that a run waits.
    bool waitUntilGivenUp();
    void otherInstallerDone();

    // Set by the runs, to read once the window has shown their end.
    std::thread::id runThread;
    int runsEnded = 0;
    bool gaveUpWaiting = false;
    // Counted on the window's thread.
    int launches = 0;

    bool isSandboxed() const override { return sandboxed; }
    InstallStatus inspect() override;
    bool quitsRunningApp() override { return appRunning && !sandboxed; }
    InstallReport install(const Progress& progress) override;
    Uninstalled uninstall(const Progress& progress) override;
    void setKeepWaiting(KeepWaiting keepWaiting) override { keepWaiting_ = std::move(keepWaiting); }
    Status launchApp() override;

  private:
    // Runs the steps' starts of a run that is not given up; false when it is.
    bool runSteps(const Progress& progress);
    // Waits for the other installer while the window lets it; false once it gives up.
    bool waitForOtherInstaller();
    // The end of a run that was scripted to end with `scripted`.
    template <typename Report>
    Report ended(Report scripted, const Progress& progress);

    KeepWaiting keepWaiting_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<InstallStep> heldAt_;
    bool otherDone_ = false;
};

}  // namespace morlune::test
