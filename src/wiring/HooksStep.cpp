/*
 * Installs the status hook for the agents on the machine and takes it out again. install() places
 * the scripts before it wires anything, because the hook tables run them, then goes through Claude
 * Code's settings, Codex and the row-wired agents, gathering their notes into one detail text.
 * uninstall() visits the same places and records one item for each. Both read their paths and the
 * system from the shared step context.
 */
#include "wiring/HooksStep.h"

#include "texts/Catalogue.h"
#include "wiring/CodexWiring.h"
#include "wiring/HookScripts.h"
#include "wiring/SettingsWiring.h"
#include "wiring/Unwiring.h"

namespace morlune {

namespace {

// Leaves codex absent and the agents empty, as install() fails this way only before it has tried
// to wire one.
HooksResult hooksFailure(Text detail) {
    return {{.step = InstallStep::hooks, .ok = false, .detail = std::move(detail)}};
}

}  // namespace

std::vector<std::string> HooksResult::wiredAgents() const {
    std::vector<std::string> names;
    // The step's own flag speaks for Claude Code, since install() sets it from the settings wiring
    // alone.
    if (ok) names.emplace_back(agents::byId("claude-code")->name);
    if (codex.outcome == CodexOutcome::wired) names.emplace_back(agents::byId("codex")->name);
    for (const AgentWiringResult& agent : agents)
        if (agent.wired) names.emplace_back(agent.agent->name);
    return names;
}

std::vector<fs::path> HooksStep::expectedCreations() const {
    const InstallPaths& paths = context_.paths;
    std::vector<fs::path> created{paths.hooksDir(), paths.settings()};
    // The same test by which wireCodex leaves Codex alone, so the forecast and the install agree.
    if (context_.system.exists(paths.codexDir()))
        created.insert(created.end(), {paths.codexHooks(), paths.codexConfig()});
    const auto others = agentCreations(context_.system, paths);
    created.insert(created.end(), others.begin(), others.end());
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

    // No early return from here on: when the settings cannot be written, Codex and the other
    // agents are still wired, and only the step's flag tells of the failure.
    const SettingsWiring settings = wireSettings(context_);
    const CodexWiringResult codex = wireCodex(context_, *source);
    Text detail = settings.note + texts::partsSeparator() + codex.note;
    std::vector<AgentWiringResult> others;
    // An agent for which wireAgent returns nothing adds neither a note nor a result.
    for (const agents::Agent* agent : rowWiredAgents())
        if (auto wired = wireAgent(context_, *agent)) {
            detail += texts::partsSeparator() + wired->note;
            others.push_back(std::move(*wired));
        }
    return {{.step = InstallStep::hooks, .ok = settings.ok, .detail = std::move(detail)},
            codex,
            std::move(others)};
}

Uninstalled HooksStep::uninstall() {
    const InstallPaths& paths = context_.paths;
    System& system = context_.system;
    Uninstalled uninstalled;

    Removal files;
    // The first list is the one install() places from, so a script added to it is removed here as
    // well.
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

    // Each agent gets a Removal of its own, so its outcome is recorded under its own name.
    for (const agents::Agent* agent : rowWiredAgents()) {
        Removal wiring;
        wiring.add(unwireAgent(context_, *agent));
        uninstalled.record(texts::uninstall::agentItem(std::string(agent->name)), wiring);
    }
    return uninstalled;
}

}  // namespace morlune
