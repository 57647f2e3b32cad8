#include "steps/app/QuitRunningApp.h"

#include "steps/app/AppIdentity.h"
#include "domain/Bundle.h"

namespace morlune {

namespace {

// The copies of the app but the one that started this installer: an app that runs its update
// stays until the installer is done, and then starts the new copy itself.
std::vector<RunningProgram> runningCopies(System& system) {
    std::vector<RunningProgram> copies;
    for (auto& app : runningApps(system))
        if (app.bundleIdentifier && isAppIdentifier(*app.bundleIdentifier))
            copies.push_back(std::move(app.process));
    // Asked after the listing, which holds each process: a parent still named now is the one
    // held, never a process that took over its id after it exited.
    const pid_t parent = system.parentProcess();
    std::erase_if(copies, [parent](const RunningProgram& copy) { return copy.pid == parent; });
    return copies;
}

std::vector<RunningProgram> stillRunning(System& system) {
    auto copies = runningCopies(system);
    std::erase_if(copies, [&](const RunningProgram& copy) { return system.isTerminated(copy); });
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
    for (const auto& copy : copies) system.terminate(copy);

    // A tenth of a second is the longest gap between two checks: an exit ends the wait at once.
    const auto deadline = system.steadyNow() + std::chrono::seconds(3);
    for (auto now = system.steadyNow(); now < deadline; now = system.steadyNow()) {
        const auto running = stillRunning(system);
        if (running.empty()) return;
        (void)system.waitForExit(
            running, std::min(milliseconds(100), std::chrono::ceil<milliseconds>(deadline - now)));
    }
    for (const auto& copy : stillRunning(system)) system.forceTerminate(copy);
}

}  // namespace morlune
