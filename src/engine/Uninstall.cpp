/*
 * Takes away the app bundles, hook scripts, state folders, config wiring and extension copies in
 * one pass, current and legacy places alike, and returns a label for each group where something
 * was found. Bundle identifiers are read before the bundles are deleted, since the accessibility
 * reset needs them.
 */
#include <set>

#include "engine/InstallerCore.h"
#include "engine/Lang.h"

namespace morlune {

std::vector<std::string> InstallerCore::uninstall() {
    std::vector<std::string> found;
    // Removal is best effort: what was there is reported even when taking it away failed.
    auto removeIfPresent = [this](const fs::path& path) {
        if (!system_.exists(path)) return false;
        (void)system_.remove(path);
        return true;
    };
    const fs::path bundles[] = {paths.installedApp(), paths.legacyApp()};

    if (!paths.isSandboxed) {
        quitRunningApp();
        // A set, so two bundles with the same identifier lead to one reset; the app's own
        // identifier is reset even when neither bundle exists.
        std::set<std::string> identifiers{appBundleIdentifier()};
        for (const auto& bundle : bundles)
            if (const auto identifier = system_.bundleIdentifier(bundle);
                identifier && isAppIdentifier(*identifier))
                identifiers.insert(*identifier);
        for (const auto& identifier : identifiers) resetAccessibility(identifier);
    }

    bool app = false;
    // `|=` evaluates its right side each time, so the second bundle goes even after the first has
    // set `app`; `||` would stop there.
    for (const auto& bundle : bundles) app |= removeIfPresent(bundle);
    if (app) found.push_back("App");

    bool files = false;
    for (const auto* scripts : {&hookScripts(), &legacyHookScripts()})
        for (const auto& script : *scripts) files |= removeIfPresent(paths.hooksDir() / script);
    for (const auto& state : {paths.stateDir(), paths.legacyStateDir()})
        files |= removeIfPresent(state);
    if (files) found.push_back(L("hook 与状态文件", "hook & state files"));

    if (unwireConfig(paths.settings()))
        found.push_back(L("settings.json 接线", "settings.json wiring"));

    // The script goes before the table is rewritten.
    const bool codexScript = removeIfPresent(paths.codexHooks() / hookScripts().front());
    // unwireConfig stands on the left so that a script already found cannot short-circuit it.
    if (unwireConfig(paths.codexConfig()) || codexScript)
        found.push_back(L("Codex 接线", "Codex wiring"));

    bool extension = false;
    for (const auto& editor : editors()) {
        const fs::path folder = paths.home / editor.folder / "extensions";
        const auto names = system_.list(folder);
        // A folder that cannot be listed adds nothing, yet the reindex still runs for it.
        if (names.ok())
            for (const auto& name : names.value())
                if (isExtensionCopy(name)) extension |= removeIfPresent(folder / name);
        (void)reindexExtensions(folder, std::nullopt);
    }
    if (extension) found.push_back(L("编辑器扩展", "editor extension"));
    return found;
}

}  // namespace morlune
