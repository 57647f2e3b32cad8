#include "appstep/QuitRunningApp.h"

#include "appstep/AppIdentity.h"

namespace morlune {

namespace {

// The copies of the app but the one that started this installer: an app that runs its update
// stays until the installer is done, and then starts the new copy itself.
std::vector<RunningApp> runningCopies(System& system) {
    std::vector<RunningApp> copies;
    for (auto& app : system.runningApplications())
        if (app.bundleIdentifier && isAppIdentifier(*app.bundleIdentifier))
            copies.push_back(std::move(app));
    // Asked after the listing, which holds each process: a parent still named now is the one
    // held, never a process that took over its id after it exited.
    const pid_t parent = system.parentProcess();
    std::erase_if(copies, [parent](const RunningApp& app) { return app.pid == parent; });
    return copies;
}

std::vector<RunningApp> stillRunning(System& system) {
    auto copies = runningCopies(system);
    std::erase_if(copies, [&](const RunningApp& app) { return system.isTerminated(app); });
    return copies;
}

}  // namespace

bool isAppRunning(System& system) {
    return !runningCopies(system).empty();
}

void quitRunningApp(System& system) {
    using std::chrono::milliseconds;
    const auto copies = runningCopies(system);
    if (copies.empty()) return;
    for (const auto& app : copies) system.terminate(app);

    // A tenth of a second is the longest gap between two checks: an exit ends the wait at once.
    const auto deadline = system.steadyNow() + std::chrono::seconds(3);
    for (auto now = system.steadyNow(); now < deadline; now = system.steadyNow()) {
        const auto running = stillRunning(system);
        if (running.empty()) return;
        (void)system.waitForExit(
            running, std::min(milliseconds(100), std::chrono::ceil<milliseconds>(deadline - now)));
    }
    for (const auto& app : stillRunning(system)) system.forceTerminate(app);
}

}  // namespace morlune
