#pragma once

#include <span>
#include <string_view>

// The coding agents whose sessions the radar shows, as one table: how the installer finds each
// and wires the status hook into it, which of its events report which state, and where its hook
// input keeps what a record says. Header-only, so that the installer, the status hook's recorder
// and the app read the same rows. The next agent that wires the same way is one row more.
namespace morlune::agents {

// How an agent's hooks are wired.
enum class Wiring {
    // A hook table in Claude Code's layout ("hooks": {event: [groups]}) merged into the agent's
    // own settings file, the user's entries kept.
    settingsTable,
    // A hook file of ours alone in a folder the agent reads every file of.
    dropInFile,
    // A plugin module of ours that the agent loads and that runs the status hook itself.
    pluginModule,
};

// One event of the agent and the state the status hook reports for it.
struct EventState {
    std::string_view event;
    std::string_view state;
};

// The names a field of the agent's hook input goes by; "" where there is no second one.
struct FieldNames {
    std::string_view name;
    std::string_view alternative = "";
    constexpr bool matches(std::string_view key) const {
        return key == name || (!alternative.empty() && key == alternative);
    }
};

// Where the agent's hook input keeps what a record says.
struct InputFields {
    FieldNames session{"session_id"};
    FieldNames event{"hook_event_name"};
    FieldNames cwd{"cwd"};
    FieldNames prompt{"prompt"};
    FieldNames message{"message"};
};

// A hook's time limit, in the agent's own unit: none when `key` is "".
struct TimeLimit {
    std::string_view key = "";
    int value = 0;
};

struct Agent {
    std::string_view id;    // as the hook's command line and the record name it
    std::string_view name;  // as the radar shows it
    // Its folder: below the home, or below the desktop's config folder (~/.config) when
    // `inConfigHome`. The agent is on the machine when it exists.
    std::string_view folder;
    bool inConfigHome;
    Wiring wiring;
    // The file wired, below the folder: the settings file, or the file of ours.
    std::string_view file;
    std::span<const EventState> events;
    InputFields fields;
    TimeLimit timeLimit;
    // The hook's command line names the agent after the state. The first two agents' hook
    // tables do not: the recorder tells them by the hooks folder it runs from.
    bool namedOnCommandLine = true;
};

// The status hook's own events and states, shared by Claude Code and Qwen Code.
inline constexpr EventState claudeCodeEvents[] = {
    {"UserPromptSubmit", "working"},   {"PreToolUse", "working"},
    {"PostToolUse", "working"},        {"Stop", "done"},
    {"Notification", "needs"},         {"PermissionRequest", "needs"},
    {"SessionStart", "session-start"},
};
// Codex has no "Notification".
inline constexpr EventState codexEvents[] = {
    {"UserPromptSubmit", "working"}, {"PreToolUse", "working"},
    {"PostToolUse", "working"},      {"Stop", "done"},
    {"PermissionRequest", "needs"},  {"SessionStart", "session-start"},
};
// Gemini CLI blocks what a hook answers with exit status 2 for, before a tool above all: the
// tool's own start is left out, its end says the agent is at work.
inline constexpr EventState geminiEvents[] = {
    {"BeforeAgent", "working"}, {"AfterTool", "working"},          {"Notification", "needs"},
    {"AfterAgent", "done"},     {"SessionStart", "session-start"},
};
// Copilot CLI denies a tool when a hook before it or on its permission fails: those are left
// out, its notification of a permission prompt says it needs the user.
inline constexpr EventState copilotEvents[] = {
    {"userPromptSubmitted", "working"}, {"postToolUse", "working"},
    {"notification", "needs"},          {"agentStop", "done"},
    {"sessionStart", "session-start"},
};
// opencode's bus events, which our plugin hands to the status hook.
inline constexpr EventState opencodeEvents[] = {
    {"session.status", "working"},
    {"permission.asked", "needs"},
    {"session.idle", "done"},
};

inline constexpr Agent all[] = {
    {.id = "claude-code",
     .name = "Claude Code",
     .folder = ".claude",
     .inConfigHome = false,
     .wiring = Wiring::settingsTable,
     .file = "settings.json",
     .events = claudeCodeEvents,
     .fields = {},
     .timeLimit = {},
     .namedOnCommandLine = false},
    {.id = "codex",
     .name = "Codex",
     .folder = ".codex",
     .inConfigHome = false,
     .wiring = Wiring::settingsTable,
     .file = "hooks.json",
     .events = codexEvents,
     .fields = {},
     .timeLimit = {},
     .namedOnCommandLine = false},
    {.id = "gemini-cli",
     .name = "Gemini CLI",
     .folder = ".gemini",
     .inConfigHome = false,
     .wiring = Wiring::settingsTable,
     .file = "settings.json",
     .events = geminiEvents,
     .fields = {},
     .timeLimit = {"timeout", 10000}},  // milliseconds
    {.id = "copilot",
     .name = "Copilot",
     .folder = ".copilot",
     .inConfigHome = false,
     .wiring = Wiring::dropInFile,
     .file = "hooks/morlune.json",
     .events = copilotEvents,
     // Its camelCase events name the session in camelCase.
     .fields = {.session = {"session_id", "sessionId"}},
     .timeLimit = {"timeoutSec", 10}},
    {.id = "qwen-code",
     .name = "Qwen Code",
     .folder = ".qwen",
     .inConfigHome = false,
     .wiring = Wiring::settingsTable,
     .file = "settings.json",
     .events = claudeCodeEvents,
     .fields = {},
     // Seconds: from 1000 up, Qwen Code reads it as milliseconds of its older settings.
     .timeLimit = {"timeout", 10}},
    {.id = "opencode",
     .name = "opencode",
     .folder = "opencode",
     .inConfigHome = true,
     .wiring = Wiring::pluginModule,
     .file = "plugins/morlune.js",
     .events = opencodeEvents,
     .fields = {},
     .timeLimit = {}},
};

// The agent of `id`; null for an id no row has.
constexpr const Agent* byId(std::string_view id) {
    for (const Agent& agent : all)
        if (agent.id == id) return &agent;
    return nullptr;
}

}  // namespace morlune::agents
