/*
 * Works on whatever the predecessor left on disk, in a fixed order: bundles, hook scripts, then
 * the state folder. Results of the removals and the move are discarded, so one that fails does not
 * stop the steps after it.
 */
#include "steps/app/LegacyRetirement.h"

#include "steps/app/Accessibility.h"
#include "domain/Bundle.h"

namespace morlune {

void retireLegacyInstall(const StepContext& context) {
    const InstallPaths& paths = context.paths;
    System& system = context.system;
    std::vector<fs::path> candidates;
    if (paths.isSandboxed)
        candidates = {paths.legacyApp()};
    else
        candidates = {paths.machine.applications / "QuillHaven.app",
                      system.home() / "Applications" / "QuillHaven.app"};
    // From here on the list holds only bundles that exist, so with none present both loops over it
    // do nothing.
    std::erase_if(candidates, [&](const fs::path& place) { return !system.exists(place); });

    if (!paths.isSandboxed) {
        // Every identifier is read before any bundle goes away.
        std::vector<std::string> identifiers;
        // A bundle that yields no identifier is skipped here, yet stays in the candidates and is
        // still removed below.
        for (const auto& place : candidates)
            if (auto identifier = bundleIdentifier(system, place))
                identifiers.push_back(std::move(*identifier));
        for (const auto& identifier : identifiers) resetAccessibility(context, identifier);
    }
    for (const auto& place : candidates) (void)system.remove(place, place.parent_path());

    for (const auto& script : legacyHookScripts()) {
        const fs::path path = paths.hooksDir() / script;
        if (system.exists(path)) (void)system.remove(path, paths.home);
    }

    // The app's sessions live on under the new name; an existing new folder is never touched.
    if (system.exists(paths.legacyStateDir()) && !system.exists(paths.stateDir()))
        (void)system.move(paths.legacyStateDir(), paths.stateDir());
}

}  // namespace morlune
