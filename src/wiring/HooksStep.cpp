#include "wiring/HooksStep.h"

#include "texts/Catalogue.h"
#include "wiring/CodexWiring.h"
#include "wiring/HookScripts.h"
#include "wiring/SettingsWiring.h"
#include "wiring/Unwiring.h"

namespace morlune {

namespace {

HooksResult hooksFailure(Text detail) {
    return {{.step = InstallStep::hooks, .ok = false, .detail = std::move(detail)}};
}

}  // namespace

std::vector<fs::path> HooksStep::expectedCreations() const {
    const InstallPaths& paths = context_.paths;
    std::vector<fs::path> created{paths.hooksDir(), paths.settings()};
    if (context_.system.exists(paths.codexDir()))
        created.insert(created.end(), {paths.codexHooks(), paths.codexConfig()});
    return created;
}

HooksResult HooksStep::install() {
    const InstallPaths& paths = context_.paths;
    System& system = context_.system;
    const auto source = context_.payloadHooks();
    if (!source) return hooksFailure(texts::hooks::brokenPackage());

    Status placed = system.makeFolder(paths.hooksDir());
    if (placed.ok()) placed = placeScripts(system, hookScripts(), *source, paths.hooksDir());
    if (!placed.ok()) return hooksFailure(texts::hooks::writingHooksFailed(placed.description()));

    const SettingsWiring settings = wireSettings(context_);
    const CodexWiringResult codex = wireCodex(context_, *source);
    return {{.step = InstallStep::hooks,
             .ok = settings.ok,
             .detail = settings.note + texts::partsSeparator() + codex.note},
            codex};
}

Uninstalled HooksStep::uninstall() {
    const InstallPaths& paths = context_.paths;
    System& system = context_.system;
    Uninstalled uninstalled;

    Removal files;
    for (const auto* scripts : {&hookScripts(), &legacyHookScripts()})
        for (const auto& script : *scripts)
            files.add(context_.removeIfPresent(paths.hooksDir() / script, paths.home));
    for (const auto& state : {paths.stateDir(), paths.legacyStateDir()})
        files.add(context_.removeIfPresent(state, paths.home));
    uninstalled.record(texts::uninstall::hookFilesItem(), files);

    Removal settings;
    settings.add(unwireConfig(system, paths.settings(), settingsOwnCommands()));
    uninstalled.record(texts::uninstall::settingsItem(), settings);

    // The status hook goes before the table is rewritten.
    Removal codex;
    for (const auto& name : statusHookFiles())
        codex.add(context_.removeIfPresent(paths.codexHooks() / name, paths.home));
    codex.add(unwireConfig(system, paths.codexConfig(), codexOwnCommands(paths)));
    uninstalled.record(texts::uninstall::codexItem(), codex);
    return uninstalled;
}

}  // namespace morlune
