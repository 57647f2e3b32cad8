// The status hook as a user gets it: put in place and wired by the real installer, run by the
// commands the agents find in their hook tables, read back by the app, and taken out again.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "Programs.h"
#include "SessionFolder.h"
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

// The command an agent's hook table runs for `event`.
std::string wiredCommand(const fs::path& table, const std::string& event) {
    const json hooks = json::parse(test::readFile(table))["hooks"];
    return hooks[event].back()["hooks"][0]["command"];
}

TEST(HookInstalled, RecordsWhatTheAgentsSentUntilUninstalled) {
    TempFolder root;
    const fs::path home = root / "home";
    fs::create_directories(home / ".codex");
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
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.table);
        const std::string command = wiredCommand(run.table, run.event);
        EXPECT_EQ(
            0, exitStatus(startProgram({"/bin/sh", "-c", command},
                                       {"HOME=" + home.string(), "PATH=/usr/bin:/bin"}, run.input)))
            << command;
    }

    auto sessions = readSessionFolder(home / ".claude" / "morlune");
    std::sort(sessions.begin(), sessions.end(),
              [](const Session& a, const Session& b) { return a.id < b.id; });
    ASSERT_EQ(2u, sessions.size());
    EXPECT_EQ("claude-1", sessions[0].id);
    EXPECT_EQ("web-shop", sessions[0].project);
    EXPECT_EQ(SessionState::working, sessions[0].state);
    EXPECT_EQ(Agent::claudeCode, sessions[0].agent);
    EXPECT_EQ("codex-1", sessions[1].id);
    EXPECT_EQ("caf\xef\xbf\xbd", sessions[1].project);
    EXPECT_EQ(SessionState::done, sessions[1].state);
    EXPECT_EQ(Agent::codex, sessions[1].agent);

    ASSERT_EQ(0, runInstaller(root.path(), {"MORLUNE_INSTALL_ACTION=uninstall"}));
    EXPECT_EQ(std::vector<std::string>{}, test::namesIn(home / ".claude" / "hooks"));
    EXPECT_EQ(std::vector<std::string>{}, test::namesIn(home / ".codex" / "hooks"));
    EXPECT_FALSE(fs::exists(home / ".claude" / "morlune"));
}

}  // namespace
}  // namespace morlune::tray_app
