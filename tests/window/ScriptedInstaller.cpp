/*
 * Plays an installer whose findings, reports and pauses a test sets beforehand; it touches no real
 * home. Both install() and uninstall() go through ended(), which walks runSteps() unless the
 * report says that the run does not start. A run stops at each step in holdAt until another thread
 * calls letOn(). mutex_ guards heldAt_ and otherDone_, and changed_ wakes the side that waits.
 */
#include "ScriptedInstaller.h"

#include <chrono>

#include "support/Eventually.h"

namespace morlune::test {

namespace {

StepResult ok(InstallStep step) {
    return StepResult{step, true, Text::verbatim("done")};
}

}  // namespace

InstallStatus ScriptedInstaller::inspect() {
    // An explicit finding wins over the installed flag.
    if (found) return *found;
    return installed ? completeInstall() : InstallStatus{};
}

ScriptedInstaller::ScriptedInstaller()
    : installReport{
          ok(InstallStep::app), {ok(InstallStep::hooks)}, {ok(InstallStep::extensions)}, {}} {}

bool ScriptedInstaller::waitUntilHeldAt(InstallStep step) {
    std::unique_lock lock(mutex_);
    // False after ten seconds, so a run that never gets there fails the test instead of hanging
    // it.
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return heldAt_ == step; });
}

void ScriptedInstaller::letOn() {
    const std::lock_guard lock(mutex_);
    heldAt_.reset();
    changed_.notify_all();
}

bool ScriptedInstaller::waitUntilGivenUp() {
    return eventually([this] { return !keepWaiting_(); });
}

void ScriptedInstaller::otherInstallerDone() {
    const std::lock_guard lock(mutex_);
    otherDone_ = true;
    changed_.notify_all();
}

bool ScriptedInstaller::waitForOtherInstaller() {
    if (!otherInstallerAtWork) return true;
    std::unique_lock lock(mutex_);
    // As the lock's wait does: a pause, then the question whether to go on waiting.
    while (!otherDone_) {
        // The question is asked without the lock, so otherInstallerDone() can get in meanwhile.
        lock.unlock();
        if (!keepWaiting_()) return false;
        lock.lock();
        changed_.wait_for(lock, std::chrono::milliseconds(10));
    }
    return true;
}

bool ScriptedInstaller::runSteps(const Progress& progress) {
    runThread = std::this_thread::get_id();
    if (!waitForOtherInstaller()) {
        gaveUpWaiting = true;
        return false;
    }
    for (const InstallStep step : allInstallSteps) {
        progress(step);
        if (!holdAt.contains(step)) continue;
        std::unique_lock lock(mutex_);
        heldAt_ = step;
        changed_.notify_all();
        // Has no time limit, so each held step needs its letOn().
        changed_.wait(lock, [this] { return !heldAt_; });
    }
    return true;
}

template <typename Report>
Report ScriptedInstaller::ended(Report scripted, const Progress& progress) {
    // A run scripted not to start tells of no step, as one that finds the lock taken.
    if (!scripted.notRun && !runSteps(progress)) {
        scripted = {};
        scripted.notRun = Text::verbatim("gave up");
    }
    // Counts runs that did not start or gave up as well.
    ++runsEnded;
    return scripted;
}

InstallReport ScriptedInstaller::install(const Progress& progress) {
    return ended(installReport, progress);
}

Uninstalled ScriptedInstaller::uninstall(const Progress& progress) {
    return ended(uninstallReport, progress);
}

Status ScriptedInstaller::launchApp() {
    ++launches;
    return Status::failure(ENOENT, "no app is launched in a test");
}

}  // namespace morlune::test
