/*
 * Clears away the predecessor's app bundles and hook scripts and carries its state folder over to
 * the new location. The results of the removals and the move are dropped, so the caller does not
 * learn of a failure there.
 */
#include "engine/InstallerCore.h"

namespace morlune {

const std::vector<std::string>& InstallerCore::legacyHookScripts() {
    static const std::vector<std::string> scripts{"quillhaven-status.sh", "quillhaven-usage.py"};
    return scripts;
}

void InstallerCore::retireLegacyInstall() {
    std::vector<fs::path> candidates;
    // A sandboxed run looks only at its own path and leaves the real application folders alone.
    if (paths.isSandboxed)
        candidates = {paths.legacyApp()};
    else
        candidates = {system_.systemApplications() / "QuillHaven.app",
                      system_.home() / "Applications" / "QuillHaven.app"};
    std::erase_if(candidates, [this](const fs::path& place) { return !system_.exists(place); });

    // Accessibility grants belong to the machine, not the sandbox, so a sandboxed run does not
    // reset them.
    if (!paths.isSandboxed) {
        // Every identifier is read before any bundle goes away.
        std::vector<std::string> identifiers;
        for (const auto& place : candidates)
            if (auto identifier = system_.bundleIdentifier(place))
                identifiers.push_back(std::move(*identifier));
        for (const auto& identifier : identifiers) resetAccessibility(identifier);
    }
    for (const auto& place : candidates) (void)system_.remove(place);

    for (const auto& script : legacyHookScripts()) {
        const fs::path path = paths.hooksDir() / script;
        if (system_.exists(path)) (void)system_.remove(path);
    }

    // The app's sessions live on under the new name; an existing new folder is never touched.
    if (system_.exists(paths.legacyStateDir()) && !system_.exists(paths.stateDir()))
        (void)system_.move(paths.legacyStateDir(), paths.stateDir());
}

}  // namespace morlune
