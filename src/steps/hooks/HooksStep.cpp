/*
 * Installs, inspects and removes the status hook for all agents. An install places the scripts
 * first and then wires Claude Code, Codex and the agents of rowWiredAgents in turn, gathering one
 * note from each. Inspection asks the same questions by reading only, and uninstalling deletes the
 * scripts and state folders before it takes the entries out of the hook tables. The path lists
 * tell callers beforehand which files and folders a run concerns. Everything works through the
 * paths and System of the one StepContext.
 */
#include "steps/hooks/HooksStep.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "texts/Catalogue.h"
#include "steps/hooks/CodexWiring.h"
#include "steps/hooks/HookScripts.h"
#include "steps/hooks/SettingsWiring.h"
#include "steps/hooks/Unwiring.h"

namespace morlune {

namespace {

// Codex stays at absent and the agent list empty, so wiredAgents names nobody after such a
// failure.
HooksResult hooksFailure(Text detail) {
    return {{.step = InstallStep::hooks, .ok = false, .detail = std::move(detail)}};
}

// The newest record time of each agent among the session records in `folder`. The times are
// UTC to the second in one fixed form, so the greatest text is the latest.
std::map<std::string, std::string> lastRecords(System& system, const fs::path& folder) {
    std::map<std::string, std::string> newest;
    const auto names = system.list(folder);
    // A folder that cannot be listed gives no records, and a single unreadable or malformed file
    // is skipped, so inspect still answers for the rest.
    if (!names.ok()) return newest;
    for (const auto& name : names.value()) {
        if (fs::path(name).extension() != ".json") continue;
        const auto bytes = system.readFile(folder / name);
        if (!bytes.ok()) continue;
        const auto fields = nlohmann::json::parse(bytes.value(), nullptr, false);
        const auto text = [&](const char* key) -> std::string {
            // The checks guard the lookup: on a const document, operator[] may only be used with a
            // key that is there.
            if (!fields.is_object() || !fields.contains(key) || !fields[key].is_string()) return {};
            return fields[key].get<std::string>();
        };
        if (text("agent").empty() || text("time").empty()) continue;
        // A new agent starts with an empty text, which is less than any time. Of
        // 2025-03-04T05:06:07Z and 2025-03-04T05:06:08Z, the second is kept.
        auto& seen = newest[text("agent")];
        seen = std::max(seen, text("time"));
    }
    return newest;
}

}  // namespace

std::vector<AgentState> HooksStep::inspect() const {
    const InstallPaths& paths = context_.paths;
    System& system = context_.system;
    const auto source = context_.payloadHooks();
    const auto hold = [&](const std::vector<std::string>& names, const fs::path& folder) {
        // Without a payload there is nothing to compare with, so the scripts count as not current.
        return source && holdScripts(system, names, *source, folder);
    };
    const auto records = lastRecords(system, paths.stateDir());
    const auto last = [&](const std::string& agent) -> std::optional<std::string> {
        const auto found = records.find(agent);
        if (found == records.end()) return std::nullopt;
        return found->second;
    };
    // Claude Code comes first because its script state is read back from the front below. It is
    // always present: an install wires it without looking for its folder.
    std::vector<AgentState> states{
        {.agent = "claude-code",
         .displayName = "Claude Code",
         .present = true,
         .wired = settingsHoldWiring(system, paths),
         .scriptsCurrent = hold(hookScripts(), paths.hooksDir()),
         .lastRecord = last("claude-code")},
        {.agent = "codex",
         .displayName = "Codex",
         .present = system.exists(paths.codexDir()),
         .wired = codexTableHoldsWiring(system, paths),
         .scriptsCurrent = hold(statusHookFiles(), paths.codexHooks()),
         .lastRecord = last("codex")},
    };
    // The other agents run the status hook in ~/.claude/hooks.
    const bool statusHookCurrent = states.front().scriptsCurrent;
    // These agents share Claude Code's answer, which covers the usage script too, so an outdated
    // usage script marks them as not current as well.
    for (const agents::Agent* agent : rowWiredAgents())
        states.push_back({.agent = std::string(agent->id),
                          .displayName = std::string(agent->name),
                          .present = system.exists(agentFolder(paths, *agent)),
                          .wired = agentHoldsWiring(system, paths, *agent),
                          .scriptsCurrent = statusHookCurrent,
                          .lastRecord = last(std::string(agent->id))});
    return states;
}

std::vector<std::string> HooksResult::wiredAgents() const {
    std::vector<std::string> names;
    // `ok` stands for Claude Code's settings here. When those fail, Codex and the others can still
    // be listed.
    if (ok) names.emplace_back(agents::byId("claude-code")->name);
    if (codex.outcome == CodexOutcome::wired) names.emplace_back(agents::byId("codex")->name);
    for (const AgentWiringResult& agent : agents)
        if (agent.wired) names.emplace_back(agent.agent->name);
    return names;
}

std::vector<fs::path> HooksStep::expectedCreations() const {
    const InstallPaths& paths = context_.paths;
    std::vector<fs::path> created{paths.hooksDir(), paths.settings()};
    // Codex's paths are named only when its folder exists.
    if (context_.system.exists(paths.codexDir()))
        created.insert(created.end(), {paths.codexHooks(), paths.codexConfig()});
    const auto others = agentCreations(context_.system, paths);
    created.insert(created.end(), others.begin(), others.end());
    return created;
}

// There is no System to ask here, so Codex's config is listed whether or not Codex is present.
std::vector<fs::path> HooksStep::configFiles(const InstallPaths& paths) {
    std::vector<fs::path> files{paths.settings(), paths.codexConfig()};
    const auto agents = agentSettingsFiles(paths);
    files.insert(files.end(), agents.begin(), agents.end());
    return files;
}

std::vector<fs::path> HooksStep::placesReached(System&, const InstallPaths& paths) {
    std::vector<fs::path> places{paths.claudeDir(),  paths.hooksDir(),       paths.settings(),
                                 paths.stateDir(),   paths.legacyStateDir(), paths.codexDir(),
                                 paths.codexHooks(), paths.codexConfig()};
    // Entries are not made unique: where an agent's file lies directly in its folder, that folder
    // appears twice.
    for (const agents::Agent* agent : rowWiredAgents())
        places.insert(places.end(),
                      {agentFolder(paths, *agent), agentFile(paths, *agent).parent_path(),
                       agentFile(paths, *agent)});
    return places;
}

std::vector<fs::path> HooksStep::leftoverFolders(System&, const InstallPaths& paths) {
    std::vector<fs::path> folders{paths.claudeDir(), paths.hooksDir(), paths.codexDir(),
                                  paths.codexHooks()};
    const auto agents = agentFolders(paths);
    folders.insert(folders.end(), agents.begin(), agents.end());
    return folders;
}

HooksResult HooksStep::install() {
    const InstallPaths& paths = context_.paths;
    System& system = context_.system;
    const auto source = context_.payloadHooks();
    // Checked before anything is written, so a package without its payload changes nothing.
    if (!source) return hooksFailure(texts::hooks::brokenPackage());

    Status placed = system.makeFolder(paths.hooksDir());
    if (placed.ok()) placed = placeScripts(system, hookScripts(), *source, paths.hooksDir());
    // Wiring starts only after the scripts were placed; a failure here leaves all hook tables as
    // they were.
    if (!placed.ok()) return hooksFailure(texts::hooks::writingHooksFailed(placed.description()));

    // A failure in the settings does not stop the agents after it. It alone decides `ok`, while
    // the others report through their own results and notes.
    const SettingsWiring settings = wireSettings(context_);
    const CodexWiringResult codex = wireCodex(context_, *source);
    Text detail = settings.note + texts::partsSeparator() + codex.note;
    std::vector<AgentWiringResult> others;
    for (const agents::Agent* agent : rowWiredAgents())
        if (auto wired = wireAgent(context_, *agent)) {
            // The note is read before the result is moved into the list.
            detail += texts::partsSeparator() + wired->note;
            others.push_back(std::move(*wired));
        }
    return {{.step = InstallStep::hooks, .ok = settings.ok, .detail = std::move(detail)},
            codex,
            std::move(others)};
}

// No failure ends the run early: each outcome goes into a Removal and the next part is still
// tried.
Uninstalled HooksStep::uninstall() {
    const InstallPaths& paths = context_.paths;
    System& system = context_.system;
    Uninstalled uninstalled;

    Removal files;
    // The predecessor's scripts are removed from the same folder as the current ones.
    for (const auto* scripts : {&hookScripts(), &legacyHookScripts()})
        for (const auto& script : *scripts)
            files.add(context_.removeIfPresent(paths.hooksDir() / script, paths.home));
    for (const auto& state : {paths.stateDir(), paths.legacyStateDir()})
        files.add(context_.removeIfPresent(state, paths.home));
    uninstalled.record(texts::uninstall::hookFilesItem(), files);

    Removal settings;
    // The commands passed here only help decide on a backup; which entries go is decided by
    // withoutOwnEntries. When the table has none of ours, unwireConfig returns no status and
    // leaves the file alone.
    settings.add(unwireConfig(system, paths.settings(), settingsOwnCommands()));
    uninstalled.record(texts::uninstall::settingsItem(), settings);

    // The status hook goes before the table is rewritten.
    Removal codex;
    for (const auto& name : statusHookFiles())
        codex.add(context_.removeIfPresent(paths.codexHooks() / name, paths.home));
    codex.add(unwireConfig(system, paths.codexConfig(), codexOwnCommands(paths)));
    uninstalled.record(texts::uninstall::codexItem(), codex);

    // A Removal for each agent keeps their outcomes apart in the report.
    for (const agents::Agent* agent : rowWiredAgents()) {
        Removal wiring;
        wiring.add(unwireAgent(context_, *agent));
        uninstalled.record(texts::uninstall::agentItem(std::string(agent->name)), wiring);
    }
    return uninstalled;
}

}  // namespace morlune
