/*
 * Calls wireCodex directly on a home and payload laid out by the fixture, then checks the outcome,
 * the note for the user and what lies in ~/.codex. That folder decides whether anything is wired.
 * The scripts go into its hooks folder and the events into hooks.json, where the user's own
 * entries must survive. A second run must change nothing.
 */
#include <cstdlib>
#include <functional>

#include "WiringFixture.h"
#include "support/Language.h"

namespace morlune::test {
namespace {

// A function rather than a constant, so that the text is picked in the language of the running
// test.
std::string wiredNote() {
    return localized("已接线 ~/.codex/hooks.json，还需在 Codex 里跑一次 /hooks 批准",
                     "Wired into ~/.codex/hooks.json — run /hooks in Codex to approve it");
}

class CodexWiringTest : public WiringTest {
  protected:
    fs::path codex() const { return home() / ".codex"; }
    fs::path table() const { return codex() / "hooks.json"; }
    // Reads the file anew on each call and returns a copy, as the parsed document is gone once the
    // call ends. A table without "hooks" gives null, which has size 0.
    json hooks() const { return json::parse(readFile(table()))["hooks"]; }
};

class BilingualCodexWiringTest : public CodexWiringTest, public InBothLanguages {};

TEST_P(BilingualCodexWiringTest, NothingToWire) {
    const struct Case {
        const char* name;
        // Runs after the home has been emptied and the payload laid out, so it only has to add
        // what sets its case apart.
        std::function<void()> arrange;
        CodexOutcome outcome;
        std::string note;  // a prefix where the system's description follows
    } cases[] = {
        {"no Codex", [] {}, CodexOutcome::absent,
         localized("未检测到 Codex，已跳过", "No Codex found — skipped")},
        {"Codex folder is a file", [&] { writeFile(codex(), "x"); }, CodexOutcome::failed,
         localized("写入 ~/.codex/hooks 失败：", "Writing ~/.codex/hooks failed: ")},
        {"payload lacks the script",
         [&] {
             // The Codex folder is created as well; without it the outcome would be absent and the
             // missing script would never matter.
             fs::remove(payloadHooks() / "morlune-status.sh");
             fs::create_directories(codex());
         },
         CodexOutcome::failed,
         localized("安装包损坏：找不到 hook 脚本，Codex 未接线",
                   "Broken package: hook script missing — Codex not wired")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so each starts over from an empty home and a complete
        // payload, whatever the one before it removed.
        fs::remove_all(home());
        layOutPayload({"morlune-status.sh"});
        c.arrange();
        // Taken before the call, to show that wiring neither creates a missing ~/.codex nor
        // removes or rewrites one that is a file.
        const bool hadCodex = fs::exists(codex());
        const std::string codexFile = fs::is_regular_file(codex()) ? readFile(codex()) : "";

        const CodexWiringResult wired = wireCodex(context, payloadHooks());

        EXPECT_EQ(c.outcome, wired.outcome);
        EXPECT_TRUE(shown(wired.note).starts_with(c.note)) << shown(wired.note);
        // No system description follows in this case, so the whole note must match, not just its
        // start.
        if (c.outcome == CodexOutcome::absent) {
            EXPECT_EQ(c.note, shown(wired.note));
        }
        EXPECT_EQ(hadCodex, fs::exists(codex()));
        EXPECT_EQ(codexFile, fs::is_regular_file(codex()) ? readFile(codex()) : "");
        if (fs::is_directory(codex())) {
            // A missing script must be noticed before anything is written: neither a hooks folder
            // nor a table may be left.
            EXPECT_EQ(std::vector<std::string>{}, namesIn(codex()));
        }
    }
}

TEST_P(BilingualCodexWiringTest, EmptyCodexFolderGetsTheHookAndSixEvents) {
    layOutPayload({"morlune-status.sh", "morlune-status-recorder", "morlune-usage.py"});
    fs::create_directories(codex());

    const CodexWiringResult wired = wireCodex(context, payloadHooks());

    EXPECT_EQ(CodexOutcome::wired, wired.outcome);
    EXPECT_EQ(wiredNote(), shown(wired.note));
    // The script runs the recorder from beside it; the usage script stays with Claude Code.
    EXPECT_EQ((std::vector<std::string>{"morlune-status-recorder", "morlune-status.sh"}),
              namesIn(codex() / "hooks"));
    for (const char* name : {"morlune-status-recorder", "morlune-status.sh"})
        EXPECT_EQ(fs::perms(0755), modeOf(codex() / "hooks" / name)) << name;
    const json written = hooks();
    // Counts events, not groups: the table started out missing, so all six are ours.
    EXPECT_EQ(6u, written.size());
    EXPECT_FALSE(written.contains("Notification"));
    // "hooks" is the only top-level key in a table we create.
    EXPECT_EQ(1u, json::parse(readFile(table())).size());

    const std::string once = readFile(table());
    EXPECT_EQ(CodexOutcome::wired, wireCodex(context, payloadHooks()).outcome);
    // Wiring again reports wired but leaves the table byte for byte the same.
    EXPECT_EQ(once, readFile(table()));
}

// Codex hands the command to /bin/sh -c; the home path here holds a space, a single quote and
// non-ASCII letters.
TEST_F(CodexWiringTest, CommandRunsTheScriptThroughTheShell) {
    layOutPayload({"morlune-status.sh"});
    fs::create_directories(codex());
    // Guards the test itself: without the quote and the space in the path, a badly quoted command
    // would pass as well.
    ASSERT_NE(std::string::npos, home().string().find('\''));
    ASSERT_NE(std::string::npos, home().string().find(' '));

    ASSERT_EQ(CodexOutcome::wired, wireCodex(context, payloadHooks()).outcome);

    const std::string command = hooks()["Stop"][0]["hooks"][0]["command"];
    EXPECT_EQ(0, std::system(command.c_str())) << command;
    // Only the state is passed here, with no agent id after it as the agents of the table get.
    EXPECT_EQ("done", readFile(codex() / "hooks" / "ran-with")) << command;
}

TEST_F(CodexWiringTest, KeepsOtherEventsAndUserGroups) {
    layOutPayload({"morlune-status.sh"});
    // Names a script like ours at another path, under an event we do not wire for Codex, so it has
    // to stay as it is.
    const json notification = json::parse(
        R"([{"hooks": [{"type": "command", "command": "'/old/morlune-status.sh' needs"}]}])");
    writeFile(
        table(),
        json({{"hooks",
               {{"Notification", notification}, {"Stop", {{{"hooks", {{{"command", "say"}}}}}}}}},
              {"model", "o3"}})
            .dump());

    ASSERT_EQ(CodexOutcome::wired, wireCodex(context, payloadHooks()).outcome);

    const json written = hooks();
    EXPECT_EQ(notification, written["Notification"]);
    // Our group is appended after the user's, which keeps its place at index 0.
    ASSERT_EQ(2u, written["Stop"].size());
    EXPECT_EQ("say", written["Stop"][0]["hooks"][0]["command"]);
    EXPECT_EQ("o3", json::parse(readFile(table()))["model"]);
}

TEST_P(BilingualCodexWiringTest, UnparsableTableIsBackedUpAndBothNotesShow) {
    const std::string backupName = std::string("hooks.json.bak-") + fixedStamp;
    layOutPayload({"morlune-status.sh"});
    // Broken twice over, by the comment and by the missing closing brace. Unlike an agent's
    // settings file that is not plain JSON, this table is set aside and rebuilt.
    writeFile(table(), "{\"hooks\": {} // mine");

    const CodexWiringResult wired = wireCodex(context, payloadHooks());

    EXPECT_EQ(CodexOutcome::wired, wired.outcome);
    // The backup note comes first and ends in its own separator, so the usual note follows
    // unchanged.
    EXPECT_EQ(localized("原 hooks.json 无法解析，已备份为 " + backupName + " 后重建；",
                        "hooks.json was unreadable — backed up as " + backupName + ", rebuilt; ") +
                  wiredNote(),
              shown(wired.note));
    EXPECT_EQ("{\"hooks\": {} // mine", readFile(codex() / backupName));
    // The rebuilt table has the full set of events, the same six as in an empty Codex folder.
    EXPECT_EQ(6u, hooks().size());
}

MORLUNE_IN_BOTH_LANGUAGES(BilingualCodexWiringTest);

}  // namespace
}  // namespace morlune::test
