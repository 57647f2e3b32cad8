// What the status hook's recorder makes of the agent's input: the session and folder the agent
// sent at top level, whatever else the input holds or lacks.
#include "StatusRecord.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "support/TempFolder.h"

namespace morlune::hook {
namespace {

using nlohmann::json;
using namespace std::string_literals;
namespace fs = std::filesystem;

const std::string fffd = "\xEF\xBF\xBD";  // U+FFFD, the replacement character

// Keys count at the top level alone: the same names in a nested object, an array or a string's
// text change nothing, before or after the real ones. Damaged input still yields the fields
// completed before the damage. A session or folder cut off in the middle comes back empty, not as
// a fragment that could pass for another path.
TEST(StatusRecord, ReadsTheTopLevelFields) {
    // One member without the object's braces, so a case can append it as the last one. Its 70000
    // bytes exceed the 64 * 1024 at which the cut prompt below ends, and the fields before it must
    // still be read.
    const std::string bigToolInput =
        R"("tool_input":{"content":")" + std::string(70000, 'x') + "\"}";
    // An agent may send a prompt of any length; its first line counts, the rest costs little.
    const std::string longPrompt = R"({"session_id":"s","hook_event_name":"UserPromptSubmit",)"
                                   R"("prompt":"Summarise this log\n)" +
                                   std::string(100 * 1024, 'x') + R"(","cwd":"/p"})";
    const struct Case {
        const char* name;
        // A std::string because some inputs hold a NUL. Those literals carry the s suffix, without
        // which the conversion would stop at the NUL and the rest of the input would never reach
        // the reader.
        std::string input;
        HookInput expected;  // session id, event, folder, prompt, message
    } cases[] = {
        {"a plain event",
         R"({"session_id":"s1","transcript_path":"/t.jsonl","cwd":"/p","hook_event_name":"Stop"})",
         {"s1", "Stop", "/p"}},
        {"a tool's own session and folder, after the real ones",
         R"({"session_id":"real","hook_event_name":"PreToolUse","cwd":"/p","tool_name":"mcp__x__y",)"
         R"("tool_input":{"session_id":"other","cwd":"/evil"}})",
         {"real", "PreToolUse", "/p"}},
        {"a tool's own session and folder, before the real ones, deeper in an array",
         R"({"tool_input":[{"session_id":"other","cwd":"/evil","hook_event_name":"X"}],)"
         R"("session_id":"real","cwd":"/p","hook_event_name":"PostToolUse"})",
         {"real", "PostToolUse", "/p"}},
        {"a tool's strings that end in backslashes and hold escaped quotes",
         R"({"tool_input":{"a":"x\\","b":"\"},\"cwd\":\"/evil\",\"x\":\""},"session_id":"s","cwd":"/p"})",
         {"s", "", "/p"}},
        {"the keys inside a string value",
         R"({"tool_response":"\"session_id\":\"evil\",\"cwd\":\"/evil\"","session_id":"s","cwd":"/p"})",
         {"s", "", "/p"}},
        {"escapes",
         R"({"session_id":"s","cwd":"/home/ada/my \"q\" \u9879\u76ee\\\/x\t\ud83d\ude00"})",
         {"s", "", "/home/ada/my \"q\" 项目\\/x\t😀"}},
        {"a key that occurs twice counts with its last value",
         R"({"session_id":"first","cwd":"/a","session_id":"last","cwd":7})",
         {"last", "", ""}},
        {"missing fields", R"({"hook_event_name":"Stop"})", {"", "Stop", ""}},
        {"fields of other types",
         R"({"session_id":42,"cwd":{"path":"/p"},"hook_event_name":null})",
         {"", "", ""}},
        {"an array", R"([{"session_id":"s","cwd":"/p"}])", {"", "", ""}},
        {"a string", R"("session_id")", {"", "", ""}},
        {"nothing", "", {"", "", ""}},
        {"not JSON", "session_id=s cwd=/p", {"", "", ""}},
        {"cut off inside a tool's input",
         R"({"session_id":"s","cwd":"/p","tool_input":{"a":"bc)",
         {"s", "", "/p"}},
        {"cut off inside the folder", R"({"session_id":"s","cwd":"/home/ad)", {"s", "", ""}},
        {"cut off inside an escape", R"({"session_id":"s","cwd":"/p\u00)", {"s", "", ""}},
        {"turning invalid after the fields",
         R"({"session_id":"s","cwd":"/p",,"x":1})",
         {"s", "", "/p"}},
        {"a second document after the first",
         R"({"session_id":"a"}{"session_id":"b"})",
         {"a", "", ""}},
        {"invalid UTF-8 in a tool's output before the fields",
         "{\"tool_response\":\"caf\xe9 \xff\xfe \xc0\xaf\",\"session_id\":\"s\",\"cwd\":\"/p\"}",
         {"s", "", "/p"}},
        {"invalid UTF-8 in the folder",
         "{\"session_id\":\"s\",\"cwd\":\"/caf\xe9 ok\"}",
         {"s", "", "/caf" + fffd + " ok"}},
        {"above U+10FFFF, a five-byte form and a surrogate in UTF-8",
         "{\"session_id\":\"s\",\"cwd\":\"\xf4\x90\x80\x80|\xf8\x88\x80\x80\x80|\xed\xa0\x80\"}",
         {"s", "",
          fffd + fffd + fffd + fffd + "|" + fffd + fffd + fffd + fffd + fffd + "|" + fffd + fffd +
              fffd}},
        {"escaped surrogates without their partners",
         R"({"tool_response":"\ud83d","session_id":"s","cwd":"a\udc00b\ud83dc"})",
         {"s", "", "a" + fffd + "b" + fffd + "c"}},
        {"raw control characters and a NUL in strings",
         "{\"tool_response\":\"a\0b\",\"session_id\":\"s\x01\",\"cwd\":\"/p\nq\"}"s,
         {"s\x01", "", "/p\nq"}},
        {"a NUL after the fields", "{\"session_id\":\"s\",\"cwd\":\"/p\"\0}"s, {"s", "", "/p"}},
        {"a backslash that starts no escape",
         R"({"session_id":"s","cwd":"a\qb"})",
         {"s", "", "a\\qb"}},
        {"a big tool input after the fields",
         R"({"session_id":"s","hook_event_name":"PreToolUse","cwd":"/p",)" + bigToolInput + "}",
         {"s", "PreToolUse", "/p"}},
        {"a long prompt", longPrompt, {"s", "UserPromptSubmit", "/p", "Summarise this log"}},
        {"input cut inside a long prompt",
         longPrompt.substr(0, 64 * 1024),
         {"s", "UserPromptSubmit", "", "Summarise this log"}},
        {"a prompt and a message of other types", R"({"prompt":["a"],"message":1})", {}},
    };
    for (const auto& c : cases) {
        // Adds the case's name to each failure below, which would otherwise show the two values
        // without telling which input produced them.
        SCOPED_TRACE(c.name);
        const HookInput read = readHookInput(c.input);
        // EXPECT rather than ASSERT, so one run reports each field that differs and still goes on
        // to the remaining cases.
        EXPECT_EQ(c.expected.sessionId, read.sessionId);
        EXPECT_EQ(c.expected.event, read.event);
        EXPECT_EQ(c.expected.cwd, read.cwd);
        EXPECT_EQ(c.expected.prompt, read.prompt);
        EXPECT_EQ(c.expected.message, read.message);
    }
}

// The rule for a key that occurs twice is the one every JSON object read here follows.
TEST(StatusRecord, DuplicateKeysFollowTheJsonReader) {
    // Here the last value is a string like the first, so the result "last" can come only from the
    // order of the keys.
    const std::string input = R"({"session_id":"first","cwd":"/a","session_id":"last"})";
    // The expected value comes from json::parse and not from a literal, so the test fails as soon
    // as the two readers treat repeated keys differently.
    EXPECT_EQ(json::parse(input)["session_id"], readHookInput(input).sessionId);
}

TEST(StatusRecord, ValuesAreCutToWholeCharactersAsWritten) {
    // One byte short of the limit, so the next character decides: "b" fills it exactly, while the
    // two UTF-8 bytes of é would pass it.
    const std::string a4095(4095, 'a');
    const struct Case {
        const char* name;
        std::string value;  // as decoded
        std::string kept;
    } cases[] = {
        {"fits", a4095 + "b", a4095 + "b"},
        {"one byte too many", a4095 + "bc", a4095 + "b"},
        {"a quote that would be written as two", a4095 + "\"", a4095},
        {"a control character written as six", std::string(4090, 'a') + "\x01",
         std::string(4090, 'a') + "\x01"},
        {"a control character one byte too long", std::string(4091, 'a') + "\x01",
         std::string(4091, 'a')},
        {"a character that would be cut in two", a4095 + "é", a4095},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // dump() does the escaping, so the values in the table stay in decoded form. It throws on
        // invalid UTF-8, which therefore has no place in this table.
        const HookInput read = readHookInput(json{{"cwd", c.value}}.dump());
        EXPECT_EQ(c.kept, read.cwd);
        const std::string record = recordText(read, "done", "", 0);
        // Parsing the record back shows that the writer neither shortens the value a second time
        // nor ends it inside an escape, which would make parse throw.
        EXPECT_EQ(c.kept, json::parse(record)["cwd"]);
    }
}

// Of a prompt or a message only what names it on one line is kept: a conversation's name, a
// notification's text.
TEST(StatusRecord, KeepsTheFirstLineOfThePromptAndTheMessage) {
    // 257 bytes, as é takes two. Keeping 256 would leave half a character, so the cut falls back
    // to the 255 letters.
    const std::string longLine = std::string(255, 'a') + "é";
    const struct Case {
        const char* name;
        // Backslashes are doubled for C++, so the reader sees JSON escapes such as \n and must
        // decode them before it looks for the first line. Blank lines ahead of the text are
        // skipped, and the spaces, tabs and carriage returns around it are trimmed. A value with a
        // bare quote would end the JSON string early.
        std::string value;  // as it stands between the quotes of the input
        std::string kept;
    } cases[] = {
        {"one line", "Fix the login bug", "Fix the login bug"},
        {"several lines, blank ones first", "\\n  \\r\\n\\t Fix the login bug  \\r\\nDetails: ...",
         "Fix the login bug"},
        {"only blanks", " \\n\\t ", ""},
        {"a line cut at a whole character", longLine, std::string(255, 'a')},
        {"invalid UTF-8", "caf\xe9", "caf" + fffd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Joined by hand because dump() would escape the backslashes again and throw on the lone
        // \xe9 byte. The same value goes into both fields, which must follow the same rule.
        const HookInput read = readHookInput(R"({"session_id":"s","prompt":")" + c.value +
                                             R"(","message":")" + c.value + R"("})");
        EXPECT_EQ(c.kept, read.prompt);
        EXPECT_EQ(c.kept, read.message);
    }
}

// The folder's whole name has to match: "my .codex" ends in the right letters and still names no
// agent. A path that shows no known agent gives an empty string, as does a bare file name.
TEST(StatusRecord, TheAgentIsToldByTheHooksFolder) {
    const struct Case {
        const char* path;
        const char* agent;
    } cases[] = {
        {"/home/ada/.claude/hooks/morlune-status-recorder", "claude-code"},
        {"/home/ada/.codex/hooks/morlune-status-recorder", "codex"},
        {"/home/ada/my .codex/hooks/morlune-status-recorder", ""},
        {"/opt/hooks/morlune-status-recorder", ""},
        {"morlune-status-recorder", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.agent, agentOf(c.path)) << c.path;
}

// Each agent's input as it sends it, read by that agent's names for the fields.
TEST(StatusRecord, ReadsEachAgentsInputByItsOwnNames) {
    // The expected values use one layout for all agents, whatever their inputs call the fields. An
    // empty event is a real expectation for two of the copilot inputs, not a gap in the table.
    const struct Case {
        const char* agent;
        const char* input;  // in tests/corpus/hook-input
        HookInput expected;
    } cases[] = {
        {"gemini-cli",
         "gemini-before-agent.json",
         {"7d1f3c2a-gem", "BeforeAgent", "/home/ada/src/web-shop", "List the files here"}},
        {"gemini-cli",
         "gemini-notification.json",
         {"7d1f3c2a-gem", "Notification", "/home/ada/src/web-shop", "",
          "Tool run_shell_command requires confirmation"}},
        // Copilot's camelCase events name the session in camelCase and no event.
        {"copilot",
         "copilot-user-prompt-submitted.json",
         {"b5e0c9d4-cop", "", "/home/ada/src/api", "Run the tests"}},
        {"copilot",
         "copilot-notification.json",
         {"b5e0c9d4-cop", "", "/home/ada/src/api", "", "Copilot wants to run: npm test"}},
        {"copilot", "copilot-pascal-stop.json", {"b5e0c9d4-cop", "Stop", "/home/ada/src/api"}},
        {"qwen-code",
         "qwen-notification.json",
         {"3a9e-qwen", "Notification", "/home/ada/src/ml", "",
          "Qwen Code needs your permission to use run_shell_command"}},
        {"opencode",
         "opencode-permission-asked.json",
         {"ses_4f2a", "permission.asked", "/home/ada/src/docs", "", "bash: ls -la"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const agents::Agent* agent = agents::byId(c.agent);
        // ASSERT, because the pointer is dereferenced just below. An unknown id ends the whole
        // test here, and the cases after it do not run.
        ASSERT_NE(nullptr, agent);
        // The agent's own field names go in as the second argument. The calls without it, in the
        // other tests, read by the default names.
        const HookInput read = readHookInput(
            test::readFile(fs::path(MORLUNE_CORPUS) / "hook-input" / c.input), agent->fields);
        EXPECT_EQ(c.expected.sessionId, read.sessionId);
        EXPECT_EQ(c.expected.event, read.event);
        EXPECT_EQ(c.expected.cwd, read.cwd);
        EXPECT_EQ(c.expected.prompt, read.prompt);
        EXPECT_EQ(c.expected.message, read.message);
    }
    // Another agent's names count for nothing: Claude Code's input has no "sessionId".
    EXPECT_EQ("", readHookInput(R"({"sessionId":"c"})").sessionId);
}

// The command line names the agent after the state; the first two agents' do not.
TEST(StatusRecord, TheAgentIsNamedAfterTheState) {
    // The agent is looked for in the second place alone, and its id must match exactly: "Copilot"
    // names none. Further arguments are ignored, and a list that is empty or holds just the state
    // is valid input that yields null.
    const struct Case {
        std::vector<const char*> arguments;
        const char* agent;  // null: none named
    } cases[] = {
        {{"working", "gemini-cli"}, "gemini-cli"},
        {{"needs", "copilot"}, "copilot"},
        {{"done", "opencode"}, "opencode"},
        {{"done", "qwen-code", "x"}, "qwen-code"},
        {{"done", "Copilot"}, nullptr},
        {{"done", ""}, nullptr},
        {{"done"}, nullptr},
        {{}, nullptr},
    };
    for (const auto& c : cases) {
        const agents::Agent* named = agentNamedIn(c.arguments);
        // Null on either side becomes an empty string, since a std::string must not be built from
        // a null pointer. It also lets a failure print ids instead of addresses.
        EXPECT_EQ(c.agent ? std::string(c.agent) : "", named ? std::string(named->id) : "");
    }
}

TEST(StatusRecord, RecordIsOneLineOfJsonInAFixedOrder) {
    // Comparing the whole text pins the order of the keys, the escaping and the single newline at
    // the end; parsing it first would hide all three. The line break in the folder is written as
    // \n, so the record stays on one line. The last argument counts seconds since 1970 in UTC:
    // 1741064767 is 05:06:07 on 4 March 2025.
    EXPECT_EQ(
        R"({"session_id":"s1","state":"working","event":"Stop","cwd":"/p \"q\"\n","time":"2025-03-04T05:06:07Z",)"
        R"("agent":"codex","prompt":"Fix it","message":"Codex waits"})"
        "\n",
        recordText({"s1", "Stop", "/p \"q\"\n", "Fix it", "Codex waits"}, "working", "codex",
                   1741064767));
    // The explicit length 3 keeps the NUL and the b after it; built from the literal alone, the id
    // would be just "a".
    const std::string record = recordText({std::string("a\0b", 3), "", "/" + fffd}, "done", "", 0);
    EXPECT_EQ(std::string("a\0b", 3), json::parse(record)["session_id"]);
}

TEST(StatusRecord, KnowsTheAgentsStates) {
    for (const char* state : {"working", "done", "needs", "session-start"})
        EXPECT_TRUE(isHookState(state)) << state;
    // The match is exact: a capital letter, a trailing space or an empty string is refused, and so
    // is "stop", which resembles an event's name.
    for (const char* state : {"", "Working", "stop", "done "})
        EXPECT_FALSE(isHookState(state)) << state;
}

// Bytes other than the letters, digits, dots, hyphens and underscores shown here become
// underscores, one for each byte, so the three bytes of 项 give "___". A dot in first place is
// replaced too, which turns "../../etc/passwd" into "_._.._etc_passwd", with no separator left.
// Names stop at 128 bytes. They are not unique: "", "." and ".." share "unknown".
TEST(StatusRecord, SessionNamesAreSafeFileNames) {
    const struct Case {
        std::string sessionId;
        std::string name;
    } cases[] = {
        {"4f2a-77_B.c", "4f2a-77_B.c"},
        {"../../etc/passwd", "_._.._etc_passwd"},
        {".hidden", "_hidden"},
        {"", "unknown"},
        {".", "unknown"},
        {"..", "unknown"},
        {"...", "_.."},
        {"项", "___"},
        {std::string("a\0b", 3), "a_b"},
        {std::string(200, 'x'), std::string(128, 'x')},
    };
    for (const auto& c : cases) EXPECT_EQ(c.name, recordName(c.sessionId)) << c.sessionId;
}

}  // namespace
}  // namespace morlune::hook
