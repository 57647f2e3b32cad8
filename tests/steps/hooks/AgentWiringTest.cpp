// The agents past Claude Code and Codex, wired by their rows of the agents' table: only where
// their folder is, the user's entries and files kept, and ours taken out again.
#include <cstdlib>

#include "WiringFixture.h"
#include "support/Language.h"
#include "steps/hooks/AgentWiring.h"

namespace morlune::test {
namespace {

// Goes through the whole HooksStep, so Claude Code is wired along with the agents under test and
// shows up in wiredAgents.
class AgentWiringTest : public WiringTest {
  protected:
    AgentWiringTest() { layOutPayload({"morlune-status.sh"}); }

    // The id must be one the agents' table knows, as the pointer from byId is dereferenced
    // unchecked.
    const agents::Agent& agent(const char* id) const { return *agents::byId(id); }
    fs::path fileOf(const char* id) const { return agentFile(context.paths, agent(id)); }
    HooksResult install() { return HooksStep(context).install(); }
    Uninstalled uninstall() { return HooksStep(context).uninstall(); }
    // Runs `command` as the agent's shell would, and what the status hook was run with.
    std::string ranWith(const std::string& command) const {
        // Clears the record of an earlier run, so that a command which never reaches the hook
        // cannot pass on old content. Removing a file that is not there is no error.
        fs::remove(home() / ".claude" / "hooks" / "ran-with");
        EXPECT_EQ(0, std::system(command.c_str())) << command;
        return readFile(home() / ".claude" / "hooks" / "ran-with");
    }
};

// For the tests that compare messages shown to the user, which must hold in each language.
class BilingualAgentWiringTest : public AgentWiringTest, public InBothLanguages {};

TEST_F(AgentWiringTest, AnAgentWithoutItsFolderIsLeftAlone) {
    const HooksResult result = install();

    // An agent that is not found gets no entry at all, not even an unwired one.
    EXPECT_TRUE(result.agents.empty());
    EXPECT_EQ(std::vector<std::string>{"Claude Code"}, result.wiredAgents());
    // The folder is what marks an agent as present, so creating one here would make the next
    // install wire an agent the user does not have.
    for (const agents::Agent* agent : rowWiredAgents())
        EXPECT_FALSE(fs::exists(agentFolder(context.paths, *agent))) << agent->name;
    EXPECT_EQ(std::vector<std::string>{".claude"}, namesIn(home()));
}

// Gemini CLI and Qwen Code keep their hooks in their settings file, in Claude Code's layout.
TEST_F(AgentWiringTest, SettingsFilesKeepTheUsersOwnAndGetOneGroupPerEvent) {
    // Has the same shape as a group of ours, so only its command tells it apart.
    const json userGroup = {{"matcher", "*"},
                            {"hooks", {{{"type", "command"}, {"command", "notify-send done"}}}}};
    const struct Case {
        const char* id;
        const char* doneEvent;
        json limit;  // what each of our entries carries as its time limit
    } cases[] = {
        {"gemini-cli", "AfterAgent", {{"timeout", 10000}}},
        {"qwen-code", "Stop", {{"timeout", 10}}},
    };
    // The cases share one home: in the second pass the Gemini folder is still there and is wired
    // again, but the checks look only at the file of the case at hand.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const fs::path settings = fileOf(c.id);
        // The user's group sits under an event we wire as well, and "Other" holds text where a
        // list of groups would be expected. Both have to come through install and uninstall
        // unchanged.
        writeFile(settings, json({{"theme", "GitHub"},
                                  {"hooks", {{c.doneEvent, {userGroup}}, {"Other", "text"}}}})
                                .dump(4));

        install();
        const std::string once = readFile(settings);
        install();

        // A second install must give the same bytes, so our group is not added twice.
        EXPECT_EQ(once, readFile(settings));
        const json written = json::parse(once);
        EXPECT_EQ("GitHub", written["theme"]);
        EXPECT_EQ("text", written["hooks"]["Other"]);
        // One key for each event of the agent, plus the user's "Other". The done event is already
        // among the agent's own and adds nothing.
        EXPECT_EQ(agent(c.id).events.size() + 1, written["hooks"].size());
        const json& done = written["hooks"][c.doneEvent];
        // Stops the test here on a wrong size, as done[1] below would read past the end of a const
        // array.
        ASSERT_EQ(2u, done.size());
        EXPECT_EQ(userGroup, done[0]);
        // A copy, because the command is erased from it once it has been run.
        json entry = done[1]["hooks"][0];
        // The hook gets the state and then the agent's id, for example "done gemini-cli".
        EXPECT_EQ("done " + std::string(c.id), ranWith(entry["command"]));
        entry.erase("command");
        json expected = {{"type", "command"}};
        // With the command gone the entry must match exactly; for gemini-cli that is type
        // "command" and timeout 10000, with no further key.
        expected.update(c.limit);
        EXPECT_EQ(expected, entry);

        uninstall();
        const json unwired = json::parse(readFile(settings));
        // Compares parsed values, so layout may differ, but an event left behind with an empty
        // list would fail.
        EXPECT_EQ(
            (json{{"theme", "GitHub"}, {"hooks", {{c.doneEvent, {userGroup}}, {"Other", "text"}}}}),
            unwired);
    }
}

// Neither blocks on a tool's start: no hook runs before a tool, nor on a permission.
TEST_F(AgentWiringTest, NoHookIsWiredWhereItCouldBlockTheAgent) {
    // Reads the rows of the table rather than a wired file, and holds each of the three names
    // against both agents.
    for (const char* id : {"gemini-cli", "copilot"})
        for (const agents::EventState& event : agent(id).events)
            for (const char* blocking : {"BeforeTool", "preToolUse", "permissionRequest"})
                EXPECT_NE(blocking, event.event) << id;
}

// Copilot reads every file in ~/.copilot/hooks: ours is a file of its own, gone on uninstall.
TEST_F(AgentWiringTest, CopilotGetsAHookFileOfOurOwn) {
    const fs::path hooks = home() / ".copilot" / "hooks";
    // Writing this file also creates ~/.copilot, which is what gets Copilot wired.
    writeFile(hooks / "mine.json", "{\"version\": 1, \"hooks\": {}}");
    writeFile(home() / ".copilot" / "config.json", "{\"theme\": \"dark\"}");

    const HooksResult result = install();

    EXPECT_EQ((std::vector<std::string>{"Claude Code", "Copilot"}), result.wiredAgents());
    const json written = json::parse(readFile(hooks / "morlune.json"));
    EXPECT_EQ(1, written["version"]);
    // No extra key here, unlike in the settings files, as nothing of the user's lives in this
    // file.
    ASSERT_EQ(agent("copilot").events.size(), written["hooks"].size());
    // Copilot's entries lie directly in the event's list, with no group around them, and keep
    // their command under "bash".
    const json& entry = written["hooks"]["notification"][0];
    EXPECT_EQ("command", entry["type"]);
    EXPECT_EQ(10, entry["timeoutSec"]);
    EXPECT_EQ("needs copilot", ranWith(entry["bash"]));
    EXPECT_EQ("{\"version\": 1, \"hooks\": {}}", readFile(hooks / "mine.json"));

    const std::string once = readFile(hooks / "morlune.json");
    install();
    EXPECT_EQ(once, readFile(hooks / "morlune.json"));

    uninstall();
    // Our file goes as a whole, while the folder stays for the user's own.
    EXPECT_EQ(std::vector<std::string>{"mine.json"}, namesIn(hooks));
    EXPECT_EQ("{\"theme\": \"dark\"}", readFile(home() / ".copilot" / "config.json"));
}

// A file under our name that no install of ours wrote is copied aside first, and stays on
// uninstall where it is the user's.
TEST_F(AgentWiringTest, AFileOfTheUsersUnderOurNameIsBackedUp) {
    const fs::path ours = fileOf("copilot");
    // Valid JSON under our name but without our hook, so it is the content that shows the file is
    // not ours.
    writeFile(ours, "{\"version\": 1}");

    install();

    EXPECT_EQ("{\"version\": 1}",
              readFile(ours.parent_path() / (std::string("morlune.json.bak-") + fixedStamp)));
    EXPECT_NE(std::string::npos, readFile(ours).find("morlune-status.sh"));

    // Sets up the second half: the user's content is back under our name, as if they had replaced
    // our file after the install, and uninstall must not delete it by name alone.
    fs::remove(ours.parent_path() / (std::string("morlune.json.bak-") + fixedStamp));
    writeFile(ours, "{\"version\": 1}");
    uninstall();
    EXPECT_EQ("{\"version\": 1}", readFile(ours));
}

// opencode loads every module of its plugins folder; ours hands its events to the status hook.
TEST_F(AgentWiringTest, OpencodeGetsAPluginModuleOfOurOwn) {
    const fs::path plugins = home() / ".config" / "opencode" / "plugins";
    writeFile(plugins / "theirs.js", "export const Theirs = async () => ({});\n");

    install();

    const std::string plugin = readFile(plugins / "morlune.js");
    // dump() gives the path with its quotes and escapes, so this looks for a complete string
    // literal in the module, not just for the bare path.
    EXPECT_NE(
        std::string::npos,
        plugin.find(json((home() / ".claude" / "hooks" / "morlune-status.sh").string()).dump()));
    // Checks only that the event names occur in the text; the module itself is not run.
    for (const char* event : {"session.status", "permission.asked", "session.idle"})
        EXPECT_NE(std::string::npos, plugin.find(event)) << event;

    uninstall();
    EXPECT_EQ(std::vector<std::string>{"theirs.js"}, namesIn(plugins));
}

TEST_P(BilingualAgentWiringTest, TheDetailNamesEachAgentAndItsFile) {
    // An empty folder is enough for an agent to be wired; no settings file has to exist yet.
    fs::create_directories(home() / ".gemini");
    fs::create_directories(home() / ".config" / "opencode");
    // An agent's settings may hold comments, which only it reads.
    writeFile(home() / ".qwen" / "settings.json", "{\"model\": 1} // mine\n");

    const HooksResult result = install();

    // Qwen Code is found but missing here, because its settings do not parse as plain JSON.
    EXPECT_EQ((std::vector<std::string>{"Claude Code", "Gemini CLI", "opencode"}),
              result.wiredAgents());
    EXPECT_EQ(localized("已接线 ~/.claude/settings.json；未检测到 Codex，已跳过；"
                        "已接线 Gemini CLI（~/.gemini/settings.json）；"
                        "~/.qwen/settings.json 不是纯 JSON，已原样保留，Qwen Code 未接线；"
                        "已接线 opencode（~/.config/opencode/plugins/morlune.js）",
                        "Wired into ~/.claude/settings.json; No Codex found — skipped; "
                        "Wired Gemini CLI (~/.gemini/settings.json); "
                        "~/.qwen/settings.json is not plain JSON — left as it is, Qwen Code not "
                        "wired; Wired opencode (~/.config/opencode/plugins/morlune.js)"),
              shown(result.detail));
    EXPECT_EQ("{\"model\": 1} // mine\n", readFile(home() / ".qwen" / "settings.json"));
    // Nothing else may appear beside the settings, such as a backup, since the file was not
    // replaced.
    EXPECT_EQ((std::vector<std::string>{"settings.json"}), namesIn(home() / ".qwen"));
}

TEST_P(BilingualAgentWiringTest, ADryRunForetellsEachAgent) {
    fs::create_directories(home() / ".copilot");
    context.dryRun = true;

    const HooksResult result = install();

    // A dry run still lists the agent, so that its note can say what would happen.
    ASSERT_EQ(1u, result.agents.size());
    EXPECT_EQ(localized("将接线 Copilot（~/.copilot/hooks/morlune.json）",
                        "Would wire Copilot (~/.copilot/hooks/morlune.json)"),
              shown(result.agents[0].note));
}

TEST_P(BilingualAgentWiringTest, AFileThatCannotBeWrittenLeavesTheAgentUnwired) {
    fs::create_directories(home() / ".copilot");
    // With a regular file at this path the folder for morlune.json cannot be created, while
    // ~/.copilot still exists and so the agent still counts as present.
    writeFile(home() / ".copilot" / "hooks", "a file where the folder goes");

    const HooksResult result = install();

    // One agent that cannot be wired does not fail the step; the failure shows only in that
    // agent's own entry.
    EXPECT_TRUE(result.ok);
    ASSERT_EQ(1u, result.agents.size());
    EXPECT_FALSE(result.agents[0].wired);
    // Only the start is compared, as the reason for the failure follows it.
    EXPECT_TRUE(
        shown(result.agents[0].note)
            .starts_with(localized("写入 ~/.copilot/hooks/morlune.json 失败，Copilot 未接线：",
                                   "Writing ~/.copilot/hooks/morlune.json failed — "
                                   "Copilot not wired: ")))
        << shown(result.agents[0].note);
    EXPECT_EQ((std::vector<std::string>{"Claude Code"}), result.wiredAgents());
}

// GoogleTest runs the TEST_P cases above only for a suite that is instantiated.
MORLUNE_IN_BOTH_LANGUAGES(BilingualAgentWiringTest);

}  // namespace
}  // namespace morlune::test
