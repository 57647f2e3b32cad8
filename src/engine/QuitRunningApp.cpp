/*
 * Asks the app's running copies to quit, waits up to about three seconds and then forces those
 * that remain. With no copies running it returns at once.
 */
#include "engine/QuitRunningApp.h"

#include "engine/AppIdentity.h"

namespace morlune {

namespace {

std::vector<RunningApp> runningCopies(System& system) {
    std::vector<RunningApp> copies;
    for (auto& app : system.runningApplications())
        if (app.bundleIdentifier && isAppIdentifier(*app.bundleIdentifier))
            copies.push_back(std::move(app));
    return copies;
}

// Lists the apps afresh on each call, so a copy started during the wait counts too.
std::vector<RunningApp> stillRunning(System& system) {
    auto copies = runningCopies(system);
    std::erase_if(copies, [&](const RunningApp& app) { return system.isTerminated(app.pid); });
    return copies;
}

}  // namespace

void quitRunningApp(System& system) {
    const auto copies = runningCopies(system);
    if (copies.empty()) return;
    for (const auto& app : copies) system.terminate(app.pid);

    const auto deadline = system.steadyNow() + std::chrono::seconds(3);
    while (system.steadyNow() < deadline) {
        if (stillRunning(system).empty()) return;
        system.sleepFor(std::chrono::milliseconds(100));
    }
    // The list is taken once more, so copies that quit during the last pause are spared.
    for (const auto& app : stillRunning(system)) system.forceTerminate(app.pid);
}

}  // namespace morlune
