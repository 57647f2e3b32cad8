/*
 * Binds a set of paths to a System and drives the install through them. install() runs the three
 * steps in turn and keeps each result, so a step that reports failure neither stops the later ones
 * nor hides their outcome.
 */
#include "engine/InstallerCore.h"

#include "engine/Lang.h"

namespace morlune {

std::string title(InstallStep step) {
    switch (step) {
        case InstallStep::app:
            return "Morlune App";
        case InstallStep::hooks:
            return L("状态 hook", "Status hook");
        case InstallStep::extensions:
            return L("编辑器扩展", "Editor extension");
    }
    // Reached only with a value outside the enumerators above.
    return {};
}

InstallerCore::InstallerCore(System& system)
    : InstallerCore(InstallPaths::resolve(system), system) {}

// Inside the parentheses, paths means the parameter, which hides the member of that name.
InstallerCore::InstallerCore(InstallPaths paths, System& system)
    : paths(std::move(paths)), system_(system) {}

std::vector<StepResult> InstallerCore::install(const std::function<void(InstallStep)>& progress) {
    std::vector<StepResult> results;
    progress(InstallStep::app);
    results.push_back(installApp());
    progress(InstallStep::hooks);
    results.push_back(installHooks());
    progress(InstallStep::extensions);
    results.push_back(installExtensions());
    return results;
}

std::optional<fs::path> InstallerCore::payloadItem(const std::string& name) {
    const auto resources = system_.resourcesFolder();
    if (!resources) return std::nullopt;
    const fs::path item = *resources / name;
    if (!system_.exists(item)) return std::nullopt;
    return item;
}

bool InstallerCore::isAlreadyInstalled() {
    return system_.exists(paths.installedApp());
}

}  // namespace morlune
