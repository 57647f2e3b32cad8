// The status hook as a user gets it: put in place and wired by the real installer, run by the
// commands the agents find in their hook tables, read back by the app, and taken out again.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "Programs.h"
#include "SessionFolder.h"
#include "support/Eventually.h"
#include "support/TempFolder.h"

namespace morlune::tray_app {
namespace {

using nlohmann::json;
using test::TempFolder;
namespace fs = std::filesystem;

// The headless installer into the sandbox `root`, with `more` variables.
int runInstaller(const fs::path& root, std::vector<std::string> more = {}) {
    more.insert(more.end(), {"MORLUNE_INSTALL_HEADLESS=1", "MORLUNE_INSTALL_ROOT=" + root.string(),
                             "PATH=/usr/bin:/bin"});
    return exitStatus(startProgram({MORLUNE_INSTALLER}, more));
}

// The command an agent's hook table runs for `event`: in Claude Code's layout, or in a hook file
// of Copilot's.
std::string wiredCommand(const fs::path& table, const std::string& event) {
    const json hooks = json::parse(test::readFile(table))["hooks"];
    const json& entry = hooks[event].back();
    return entry.contains("bash") ? entry["bash"] : entry["hooks"][0]["command"];
}

// Loads opencode's plugin module the way opencode does and hands it `event`.
int runPlugin(const fs::path& plugin, const fs::path& home, const fs::path& scratch,
              const std::string& directory, const json& event) {
    // The module as an ES module whatever the Node at hand guesses from its name.
    fs::copy_file(plugin, scratch / "plugin.mjs", fs::copy_options::overwrite_existing);
    const std::string driver =
        "const { MorluneStatus } = await import(" + json((scratch / "plugin.mjs").string()).dump() +
        ");\n"
        "const hooks = await MorluneStatus({ directory: " +
        json(directory).dump() + " });\nawait hooks.event({ event: " + event.dump() + " });\n";
    test::writeFile(scratch / "driver.mjs", driver);
    return exitStatus(startProgram({"/usr/bin/node", (scratch / "driver.mjs").string()},
                                   {"HOME=" + home.string(), "PATH=/usr/bin:/bin"}));
}

TEST(HookInstalled, RecordsWhatTheAgentsSentUntilUninstalled) {
    TempFolder root;
    const fs::path home = root / "home";
    for (const char* agent : {".codex", ".gemini", ".copilot", ".qwen", ".config/opencode"})
        fs::create_directories(home / agent);
    ASSERT_EQ(0, runInstaller(root.path()));

    // Both agents hand the command to a shell; a tool's input carries its own session and folder.
    const struct Run {
        fs::path table;
        std::string event;
        std::string input;
    } runs[] = {
        {home / ".claude" / "settings.json", "PreToolUse",
         R"({"session_id":"claude-1","hook_event_name":"PreToolUse","cwd":"/home/ada/web-shop",)"
         R"("tool_name":"mcp__x__y","tool_input":{"session_id":"other","cwd":"/evil"}})"},
        {home / ".codex" / "hooks.json", "Stop",
         "{\"session_id\":\"codex-1\",\"hook_event_name\":\"Stop\",\"cwd\":\"/srv/caf\xe9\","
         "\"last_assistant_message\":\"\xff\"}"},
        {home / ".gemini" / "settings.json", "Notification",
         test::readFile(fs::path(MORLUNE_CORPUS) / "hook-input" / "gemini-notification.json")},
        {home / ".copilot" / "hooks" / "morlune.json", "notification",
         test::readFile(fs::path(MORLUNE_CORPUS) / "hook-input" / "copilot-notification.json")},
        {home / ".qwen" / "settings.json", "Stop",
         R"({"session_id":"qwen-1","hook_event_name":"Stop","cwd":"/home/ada/ml"})"},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.table);
        const std::string command = wiredCommand(run.table, run.event);
        EXPECT_EQ(
            0, exitStatus(startProgram({"/bin/sh", "-c", command},
                                       {"HOME=" + home.string(), "PATH=/usr/bin:/bin"}, run.input)))
            << command;
    }

    const bool withNode = fs::exists("/usr/bin/node");
    if (withNode) {
        EXPECT_EQ(0, runPlugin(home / ".config" / "opencode" / "plugins" / "morlune.js", home,
                               root.path(), "/home/ada/docs",
                               {{"type", "permission.asked"},
                                {"properties", {{"sessionID", "ses_1"}, {"title", "bash: ls"}}}}));
    }
    // The plugin does not wait for the hook.
    const auto recorded = [&] { return readSessionFolder(home / ".claude" / "morlune"); };
    const size_t expected = withNode ? 6 : 5;
    EXPECT_TRUE(test::eventually([&] { return recorded().size() == expected; }));
    auto sessions = recorded();
    std::sort(sessions.begin(), sessions.end(),
              [](const Session& a, const Session& b) { return a.id < b.id; });
    const struct Seen {
        const char* id;
        const char* project;
        SessionState state;
        const char* agent;
        const char* message;
    } seen[] = {
        {"7d1f3c2a-gem", "web-shop", SessionState::needs, "Gemini CLI",
         "Tool run_shell_command requires confirmation"},
        {"b5e0c9d4-cop", "api", SessionState::needs, "Copilot", "Copilot wants to run: npm test"},
        {"claude-1", "web-shop", SessionState::working, "Claude Code", ""},
        {"codex-1", "caf\xef\xbf\xbd", SessionState::done, "Codex", ""},
        {"qwen-1", "ml", SessionState::done, "Qwen Code", ""},
        {"ses_1", "docs", SessionState::needs, "opencode", "bash: ls"},
    };
    ASSERT_EQ(expected, sessions.size());
    for (size_t i = 0; i < expected; ++i) {
        SCOPED_TRACE(seen[i].id);
        EXPECT_EQ(seen[i].id, sessions[i].id);
        EXPECT_EQ(seen[i].project, sessions[i].project);
        EXPECT_EQ(seen[i].state, sessions[i].state);
        EXPECT_EQ(seen[i].agent, sessions[i].agent);
        EXPECT_EQ(seen[i].message, sessions[i].message);
    }

    ASSERT_EQ(0, runInstaller(root.path(), {"MORLUNE_INSTALL_ACTION=uninstall"}));
    EXPECT_EQ(std::vector<std::string>{}, test::namesIn(home / ".claude" / "hooks"));
    EXPECT_EQ(std::vector<std::string>{}, test::namesIn(home / ".codex" / "hooks"));
    EXPECT_FALSE(fs::exists(home / ".claude" / "morlune"));
    EXPECT_FALSE(fs::exists(home / ".copilot" / "hooks"));
    EXPECT_FALSE(fs::exists(home / ".config" / "opencode" / "plugins"));
    EXPECT_FALSE(fs::exists(home / ".gemini" / "settings.json"));
}

}  // namespace
}  // namespace morlune::tray_app
