/*
 * Covers both directions of the hook table. mergeWiring works on JSON alone: for the events in its
 * rows it drops entries recognised as the installer's, keeps the user's groups and appends one
 * fresh group, so merging twice equals merging once. unwireConfig works on a file and takes such
 * entries out again, rewriting only if it finds some. It also sets a backup aside when more than
 * exact own entries would be lost.
 */
#include <optional>

#include "WiringFixture.h"

namespace morlune::test {
namespace {

using namespace nlohmann::literals;

const std::string command = "~/.claude/hooks/morlune-status.sh";

// The exact shape the installer writes: a group with a single command entry and no matcher.
// json::array is spelled out because nested braces of key and value pairs would otherwise be read
// as an object.
json ownGroup(const std::string& commandLine) {
    return {{"hooks", json::array({{{"type", "command"}, {"command", commandLine}}})}};
}

TEST(MergeWiring, EmptyTableGetsOneGroupPerEvent) {
    const json merged = mergeWiring(json::object(), claudeHookRows(), command);
    ASSERT_EQ(7u, merged.size());
    EXPECT_EQ(json::array({ownGroup("~/.claude/hooks/morlune-status.sh working")}),
              merged["PreToolUse"]);
    EXPECT_EQ(json::array({ownGroup("~/.claude/hooks/morlune-status.sh needs")}),
              merged["Notification"]);
    EXPECT_EQ(json::array({ownGroup("~/.claude/hooks/morlune-status.sh session-start")}),
              merged["SessionStart"]);

    // No rows means no event to touch, so even a value that is not a list of groups passes through
    // as it is.
    const json table = {{"Stop", "as the user left it"}};
    EXPECT_EQ(table, mergeWiring(table, {}, command));
}

// Own entries are removed one by one, not by group: the "Bash" group keeps lint.sh, its matcher
// and its timeout. The quillhaven group has nothing else in it and goes altogether. "echo Morlune"
// stays because the match is case-sensitive, and entries whose command is missing or a number are
// not taken for the installer's.
TEST(MergeWiring, KeepsUserGroupsAndReplacesOwnEntries) {
    const json table = R"({
        "PreToolUse": [
            {"matcher": "Bash", "timeout": 5, "hooks": [
                {"type": "command", "command": "lint.sh"},
                {"type": "command", "command": "/old/morlune-status.sh working"}]},
            {"hooks": [{"command": "~/.claude/hooks/quillhaven-status.sh working"}]},
            {"hooks": [{"command": "echo Morlune"}, {"type": "command"}, {"command": 5}]}
        ],
        "Stop": [{"matcher": "*"}],
        "Notification": [{"hooks": [{"command": "old morlune needs"}]}],
        "Custom": [{"hooks": [{"command": "morlune custom"}]}]
    })"_json;
    // Notification and Custom have no row here, so their entries stay although they contain the
    // installer's name.
    const std::vector<HookRow> rows{{"PreToolUse", "working"}, {"Stop", "done"}};

    const std::string ours = "/x/morlune-status.sh";
    const json merged = mergeWiring(table, rows, ours);

    json expected = table;
    expected["PreToolUse"] = R"([
        {"matcher": "Bash", "timeout": 5, "hooks": [{"type": "command", "command": "lint.sh"}]},
        {"hooks": [{"command": "echo Morlune"}, {"type": "command"}, {"command": 5}]}
    ])"_json;
    expected["PreToolUse"].push_back(ownGroup(ours + " working"));
    // The old Stop group has a matcher but no entry list, which makes the value unusable, so it is
    // replaced rather than extended.
    expected["Stop"] = json::array({ownGroup(ours + " done")});
    EXPECT_EQ(expected, merged);
    // The second merge removes the group the first one appended and adds an equal one at the end.
    EXPECT_EQ(merged, mergeWiring(merged, rows, ours));
}

// An event's value is kept whole or not at all. In the group list with a non-object, the stray "b"
// also costs the well-formed group before it, and only the new group remains.
TEST(MergeWiring, UnusableValuesAreReplaced) {
    const struct Case {
        const char* name;
        json stop;
        json keptGroups;
    } cases[] = {
        {"text", "sh done", json::array()},
        {"number", 7, json::array()},
        {"group list with a non-object", R"([{"hooks": [{"command": "a"}]}, "b"])"_json,
         json::array()},
        {"entry list as text", R"([{"hooks": "a"}])"_json, json::array()},
        {"entry list with a non-object", R"([{"hooks": [{"command": "a"}, 3]}])"_json,
         json::array()},
        {"usable", R"([{"hooks": [{"command": "a"}]}])"_json,
         R"([{"hooks": [{"command": "a"}]}])"_json},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const json merged = mergeWiring({{"Stop", c.stop}}, {{"Stop", "done"}}, "x");
        json expected = c.keptGroups;
        expected.push_back(ownGroup("x done"));
        EXPECT_EQ(json({{"Stop", expected}}), merged);
    }
}

TEST_F(WiringTest, UnwireConfigTakesOutOwnEntriesOnly) {
    // The uneven spacing is deliberate: parsing and saving again would change the bytes even if
    // the values stayed equal. The SessionStart group without an entry list is no reason to
    // rewrite by itself, yet it is dropped in the mixed case, where the file is rewritten anyway.
    const std::string untouched =
        "{\"hooks\":{\"Stop\":[{\"hooks\":[{\"command\":\"say hi\"}]}],"
        "\"SessionStart\":[{\"matcher\":\"x\"}]}, \"z\":1}";
    const struct Case {
        const char* name;
        std::optional<std::string> before;
        // Whether a status comes back at all; an empty optional means there was nothing to take
        // out.
        bool answer;
        std::optional<json> after;  // none: the file stays byte for byte
        bool backup = false;        // more than exact own entries left: the file as it was is kept
    } cases[] = {
        {"only the installer's hooks",
         R"({"model": "opus", "env": {"A": "1"}, "hooks": {
                "Stop": [{"hooks": [{"type": "command", "command": "~/.claude/hooks/morlune-status.sh done"}]}],
                "PreToolUse": [{"hooks": [{"type": "command", "command": "x/morlune-status.sh working"}]}]}})",
         true, R"({"model": "opus", "env": {"A": "1"}})"_json, true},
        {"only exact own entries",
         R"({"model": "opus", "hooks": {
                "Stop": [{"hooks": [{"type": "command", "command": "~/.claude/hooks/morlune-status.sh done"}]}],
                "Notification": [{"hooks": [{"command": "~/.claude/hooks/quillhaven-status.sh needs"}]}]}})",
         true, R"({"model": "opus"})"_json},
        {"mixed with the user's",
         R"({"hooks": {
                "PreToolUse": [{"matcher": "Bash", "hooks": [{"command": "lint"}, {"command": "morlune w"}]}],
                "Notification": [{"hooks": [{"command": "~/.claude/hooks/quillhaven-status.sh needs"}]}],
                "Stop": "plain",
                "SessionStart": [{"matcher": "x"}],
                "UserPromptSubmit": [{"hooks": [{"command": "note"}]}]}})",
         true,
         R"({"hooks": {
                "PreToolUse": [{"matcher": "Bash", "hooks": [{"command": "lint"}]}],
                "Stop": "plain",
                "UserPromptSubmit": [{"hooks": [{"command": "note"}]}]}})"_json,
         true},
        {"no own entries", untouched, false, std::nullopt},
        {"malformed", "{\"hooks\": {\"Stop\": [{\"command\": \"morlune\"}", false, std::nullopt},
        {"top-level array", "[{\"hooks\": {}}]", false, std::nullopt},
        {"empty object", "{}", false, std::nullopt},
        {"hooks not an object", R"({"hooks": [{"command": "morlune"}]})", false, std::nullopt},
        {"no file", std::nullopt, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = temp / c.name;
        const fs::path file = folder / "settings.json";
        // Created even when the case has no file, so that there is a folder to list afterwards.
        fs::create_directories(folder);
        if (c.before) writeFile(file, *c.before);

        const auto unwired = unwireConfig(system, file, settingsOwnCommands());
        EXPECT_EQ(c.answer, unwired.has_value());
        if (unwired) {
            EXPECT_TRUE(unwired->ok()) << unwired->description();
        }

        if (c.after) {
            // Compares values, not layout, as a rewritten file may be formatted anew. The "hooks"
            // key itself goes once no event is left under it.
            EXPECT_EQ(*c.after, json::parse(readFile(file)));
        } else if (c.before) {
            EXPECT_EQ(*c.before, readFile(file));
        }
        // No leftover temporary file, and a backup only where something not exactly ours went.
        const std::string backup = std::string("settings.json.bak-") + fixedStamp;
        // Stays empty for the case without a file: unwiring must not create one.
        std::vector<std::string> expected;
        if (c.before) expected.push_back("settings.json");
        if (c.backup) expected.push_back(backup);
        EXPECT_EQ(expected, namesIn(folder));
        if (c.backup) {
            EXPECT_EQ(*c.before, readFile(folder / backup));
        }
    }
}

}  // namespace
}  // namespace morlune::test
