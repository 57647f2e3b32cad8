#include "steps/hooks/AgentWiring.h"

#include "domain/Json.h"
#include "domain/SameContent.h"
#include "texts/Catalogue.h"
#include "steps/hooks/ConfigDocument.h"
#include "steps/hooks/ConfigRewrite.h"
#include "steps/hooks/HookScripts.h"
#include "steps/hooks/HookTable.h"
#include "steps/hooks/Unwiring.h"

namespace morlune {

namespace {

using nlohmann::json;

fs::path baseOf(const InstallPaths& paths, const agents::Agent& agent) {
    return agent.inConfigHome ? paths.configHome() : paths.home;
}

// The status hook in ~/.claude/hooks, which the hooks step always puts in place: its full path,
// as no agent can be relied on to know the tilde.
fs::path statusHook(const InstallPaths& paths) {
    return paths.hooksDir() / statusScriptName;
}

std::string hookCommand(const InstallPaths& paths) {
    return shellQuoted(statusHook(paths).string());
}

// `path` as the user knows it: below the home in tilde form.
std::string shownPath(const InstallPaths& paths, const fs::path& path) {
    const fs::path relative = path.lexically_relative(paths.home);
    if (relative.empty() || *relative.begin() == "..") return path.string();
    return "~/" + relative.string();
}

std::set<std::string> ownCommandsOf(const InstallPaths& paths, const agents::Agent& agent) {
    return exactOwnCommands({hookCommand(paths)}, hookRowsOf(agent));
}

// Our hook file of an agent that reads every file of its hooks folder: camelCase events, each
// with one entry that runs the status hook in bash.
std::string dropInFile(const InstallPaths& paths, const agents::Agent& agent) {
    json hooks = json::object();
    for (const HookRow& row : hookRowsOf(agent)) {
        json entry = {{"type", "command"}, {"bash", hookCommand(paths) + " " + row.arg}};
        if (!agent.timeLimit.key.empty())
            entry[std::string(agent.timeLimit.key)] = agent.timeLimit.value;
        hooks[row.event] = json::array({std::move(entry)});
    }
    return json({{"version", 1}, {"hooks", std::move(hooks)}}).dump(2) + "\n";
}

// Our plugin module of an agent whose plugins see its events: it hands each event of the row to
// the same status hook, with the JSON the other agents send, and neither waits for it nor lets
// a failure of it reach the agent.
std::string pluginModule(const InstallPaths& paths, const agents::Agent& agent) {
    json states = json::object();
    for (const agents::EventState& event : agent.events)
        states[std::string(event.event)] = std::string(event.state);
    return "// Morlune's status hook for " + std::string(agent.name) +
           ", put here by the Morlune installer, which\n"
           "// takes it out again on uninstall. It hands the session's state to the status hook "
           "the other\n"
           "// agents run, with the same JSON on its standard input, and never waits for it.\n"
           "import { spawn } from \"node:child_process\";\n"
           "\n"
           "const hook = " +
           json(statusHook(paths).string()).dump() +
           ";\n"
           "const states = " +
           states.dump() +
           ";\n"
           "\n"
           "function record(state, input) {\n"
           "  try {\n"
           "    const child = spawn(hook, [state, " +
           json(std::string(agent.id)).dump() +
           "], { stdio: [\"pipe\", \"ignore\", \"ignore\"] });\n"
           "    child.on(\"error\", () => {});\n"
           "    child.stdin.on(\"error\", () => {});\n"
           "    child.stdin.end(JSON.stringify(input));\n"
           "    child.unref();\n"
           "  } catch {}\n"
           "}\n"
           "\n"
           "export const MorluneStatus = async ({ directory }) => ({\n"
           "  event: async ({ event }) => {\n"
           "    const type = event?.type;\n"
           "    const state = Object.hasOwn(states, type) ? states[type] : undefined;\n"
           "    const properties = event?.properties ?? {};\n"
           "    if (!state || typeof properties.sessionID !== \"string\") return;\n"
           "    // A session's status is news only when it turns busy.\n"
           "    if (type === \"session.status\" && properties.status?.type !== \"busy\") return;\n"
           "    const input = { session_id: properties.sessionID, cwd: directory, "
           "hook_event_name: type };\n"
           "    if (typeof properties.title === \"string\") input.message = properties.title;\n"
           "    record(state, input);\n"
           "  },\n"
           "});\n";
}

// The whole of our own file of an agent that is not wired through a settings file.
std::string ownFile(const InstallPaths& paths, const agents::Agent& agent) {
    return agent.wiring == agents::Wiring::dropInFile ? dropInFile(paths, agent)
                                                      : pluginModule(paths, agent);
}

// Writes `bytes`, a file of ours alone, at `file`. Should something else be there, which no
// install of ours wrote, it is copied aside first.
Status placeOwnFile(System& system, const fs::path& file, const std::string& bytes) {
    if (Status made = system.makeFolder(file.parent_path()); !made.ok()) return made;
    if (holdsAlready(system, file, bytes)) return Status::success();
    if (Result<std::string> found = system.readFile(file);
        found.ok() && found.value().find(statusScriptName) == std::string::npos) {
        if (const auto backup = backUpConfig(system, file, found.value()); !backup.ok())
            return backup.status();
    }
    return system.writeFileAtomically(file, bytes);
}

// A settings file that is there but holds no JSON object, as one with comments: it is the
// agent's to read, maybe with more leeway than ours, so it stays as it is and goes unwired.
bool holdsOtherThanJson(System& system, const fs::path& file) {
    const Result<std::string> bytes = system.readFile(file);
    if (!bytes.ok() || bytes.value().empty()) return false;
    const auto root = parseJson(bytes.value());
    return !root || !root->is_object();
}

Result<std::optional<Text>> wireFile(const StepContext& context, const agents::Agent& agent) {
    const InstallPaths& paths = context.paths;
    const fs::path file = agentFile(paths, agent);
    switch (agent.wiring) {
        case agents::Wiring::settingsTable:
            return wireConfig(context.system, file, hookRowsOf(agent), hookCommand(paths),
                              ownCommandsOf(paths, agent), agent.timeLimit);
        case agents::Wiring::dropInFile:
        case agents::Wiring::pluginModule:
            if (Status placed = placeOwnFile(context.system, file, ownFile(paths, agent));
                !placed.ok())
                return placed;
            return std::optional<Text>{};
    }
    return std::optional<Text>{};
}

}  // namespace

std::vector<const agents::Agent*> rowWiredAgents() {
    std::vector<const agents::Agent*> rowWired;
    for (const agents::Agent& agent : agents::all)
        if (agent.namedOnCommandLine) rowWired.push_back(&agent);
    return rowWired;
}

fs::path agentFolder(const InstallPaths& paths, const agents::Agent& agent) {
    return baseOf(paths, agent) / agent.folder;
}

fs::path agentFile(const InstallPaths& paths, const agents::Agent& agent) {
    return agentFolder(paths, agent) / agent.file;
}

std::optional<AgentWiringResult> wireAgent(const StepContext& context, const agents::Agent& agent) {
    const InstallPaths& paths = context.paths;
    if (!context.system.exists(agentFolder(paths, agent))) return std::nullopt;
    const std::string name(agent.name);
    const std::string file = shownPath(paths, agentFile(paths, agent));
    if (agent.wiring == agents::Wiring::settingsTable &&
        holdsOtherThanJson(context.system, agentFile(paths, agent)))
        return AgentWiringResult{&agent, false, texts::hooks::agentConfigNotJson(name, file)};
    const auto wired = wireFile(context, agent);
    if (!wired.ok())
        return AgentWiringResult{
            &agent, false,
            texts::hooks::writingAgentFailed(name, file, wired.status().description())};
    const Text note = texts::hooks::agentWired(name, file, context.dryRun);
    if (!wired.value()) return AgentWiringResult{&agent, true, note};
    return AgentWiringResult{&agent, true, *wired.value() + texts::partsSeparator() + note};
}

std::optional<Status> unwireAgent(const StepContext& context, const agents::Agent& agent) {
    const InstallPaths& paths = context.paths;
    const fs::path file = agentFile(paths, agent);
    if (agent.wiring == agents::Wiring::settingsTable)
        return unwireConfig(context.system, file, ownCommandsOf(paths, agent));
    // A file of that name that is not ours stays.
    const Result<std::string> found = context.system.readFile(file);
    if (!found.ok() || found.value().find(statusScriptName) == std::string::npos)
        return std::nullopt;
    return context.removeIfPresent(file, baseOf(paths, agent));
}

bool agentHoldsWiring(Files& files, const InstallPaths& paths, const agents::Agent& agent) {
    const fs::path file = agentFile(paths, agent);
    if (agent.wiring != agents::Wiring::settingsTable)
        return holdsAlready(files, file, ownFile(paths, agent));
    const Result<std::string> bytes = files.readFile(file);
    return bytes.ok() &&
           holdsWiring(bytes.value(), hookRowsOf(agent), hookCommand(paths), agent.timeLimit);
}

std::vector<fs::path> agentSettingsFiles(const InstallPaths& paths) {
    std::vector<fs::path> files;
    for (const agents::Agent* agent : rowWiredAgents())
        if (agent->wiring == agents::Wiring::settingsTable)
            files.push_back(agentFile(paths, *agent));
    return files;
}

std::vector<fs::path> agentCreations(System& system, const InstallPaths& paths) {
    std::vector<fs::path> created;
    for (const agents::Agent* agent : rowWiredAgents()) {
        if (!system.exists(agentFolder(paths, *agent))) continue;
        const fs::path file = agentFile(paths, *agent);
        for (fs::path folder = file.parent_path(); folder != agentFolder(paths, *agent);
             folder = folder.parent_path())
            created.push_back(folder);
        created.push_back(file);
    }
    return created;
}

std::vector<fs::path> agentFolders(const InstallPaths& paths) {
    std::vector<fs::path> folders;
    for (const agents::Agent* agent : rowWiredAgents())
        folders.push_back(agentFile(paths, *agent).parent_path());
    return folders;
}

}  // namespace morlune
