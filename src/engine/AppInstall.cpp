/*
 * Installs the carried app bundle: it quits running copies, retires the legacy install, compares
 * signatures, then copies under a staged name and renames into place. The old app waits under a
 * retired name until the new one is placed, so that a failed rename can be undone. A missing
 * payload or a failed copy or rename ends the install with a StepResult that says why.
 */
#include <chrono>
#include <thread>

#include "engine/InstallerCore.h"
#include "engine/Lang.h"

namespace morlune {

namespace {

StepResult copyFailure(const Status& failure) {
    return {InstallStep::app, false, L("拷贝失败：", "Copy failed: ") + failure.description()};
}

}  // namespace

std::optional<fs::path> InstallerCore::payloadApp() {
    return payloadItem("Morlune.app");
}

StepResult InstallerCore::installApp() {
    const auto carried = payloadApp();
    if (!carried)
        return {InstallStep::app, false,
                L("安装包损坏：找不到内嵌的 Morlune.app",
                  "Broken package: bundled Morlune.app is missing")};
    const fs::path destination = paths.installedApp();

    if (!paths.isSandboxed) quitRunningApp();
    retireLegacyInstall();
    // Reads the signature of the copy that is still installed, so it comes before the swap.
    resetAccessibilityIfSignatureChanged(*carried);

    // The new copy is made beside the old one and swapped in, so that a copy that fails half way
    // leaves the installed app as it was.
    const fs::path staged = destination.parent_path() / ".Morlune.app.installing";
    const fs::path retired = destination.parent_path() / ".Morlune.app.replaced";
    for (const auto& leftover : {staged, retired})
        if (system_.exists(leftover)) (void)system_.remove(leftover);

    if (Status copied = system_.copy(*carried, staged); !copied.ok()) return copyFailure(copied);
    const bool replacing = system_.exists(destination);
    if (replacing) {
        // When this rename fails the old app is still in its place, so only the staged copy has to
        // go.
        if (Status moved = system_.move(destination, retired); !moved.ok()) {
            (void)system_.remove(staged);
            return copyFailure(moved);
        }
    }
    if (Status placed = system_.move(staged, destination); !placed.ok()) {
        // The first rename freed the destination, so the old app can take its name back before the
        // staged copy is dropped.
        if (replacing) (void)system_.move(retired, destination);
        (void)system_.remove(staged);
        return copyFailure(placed);
    }
    stripQuarantine(destination);
    if (replacing) {
        if (Status removed = system_.remove(retired); !removed.ok()) return copyFailure(removed);
    }
    return {InstallStep::app, true, L("已安装到 ", "Installed to ") + destination.string()};
}

// Asks the running copies to quit, looks again every 100 ms for up to three seconds, and forces
// those that remain. The wait ends early once none is left.
void InstallerCore::quitRunningApp() {
    auto runningCopies = [this] {
        std::vector<RunningApp> copies;
        for (auto& app : system_.runningApplications())
            if (app.bundleIdentifier && isAppIdentifier(*app.bundleIdentifier))
                copies.push_back(std::move(app));
        return copies;
    };
    // Lists the applications afresh on each call, so a copy started during the wait counts too;
    // one still listed but already terminated does not.
    auto stillRunning = [&] {
        auto copies = runningCopies();
        std::erase_if(copies,
                      [this](const RunningApp& app) { return system_.isTerminated(app.pid); });
        return copies;
    };

    const auto copies = runningCopies();
    if (copies.empty()) return;
    for (const auto& app : copies) system_.terminate(app.pid);

    using Clock = std::chrono::steady_clock;
    // A steady clock keeps the wait at three seconds even when the system time is changed
    // meanwhile.
    const auto deadline = Clock::now() + std::chrono::seconds(3);
    while (Clock::now() < deadline) {
        if (stillRunning().empty()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (const auto& app : stillRunning()) system_.forceTerminate(app.pid);
}

// Clears the attribute on the bundle itself and on what `walk` finds below it.
void InstallerCore::stripQuarantine(const fs::path& at) {
    std::vector<fs::path> items{at};
    const auto below = system_.walk(at);
    items.insert(items.end(), below.begin(), below.end());
    for (const auto& item : items) system_.clearQuarantine(item);
}

}  // namespace morlune
