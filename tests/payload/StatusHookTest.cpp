// The status hook fed what a hostile or broken agent could send: every record it writes must be
// valid JSON, and it writes only into the user's own home.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Programs.h"
#include "support/TempFolder.h"

namespace morlune::radar {
namespace {

using nlohmann::json;
using test::TempFolder;
namespace fs = std::filesystem;

// Each caller passes its own HOME, which decides where the record goes.
int runHook(const std::vector<std::string>& environment, const std::string& input) {
    return exitStatus(startProgram({MORLUNE_STATUS_HOOK, "working"}, environment, input));
}

TEST(StatusHook, RecordsAreValidJsonWhateverComesIn) {
    // The expected values put the limit at 4096 bytes, counted as the text is escaped in JSON.
    // 4094 letters and an escaped backslash make 4096 and fit; 4095 letters and an escaped quote
    // would make 4097, so the escape is dropped whole. After 4090 letters the first half of the
    // surrogate pair would just fit, but half a pair is no character, so both halves go.
    const std::string long4095 = std::string(4095, 'a');
    const struct Case {
        const char* name;
        std::string cwd;  // as it stands between the quotes of the hook's input
        std::string expected;
    } cases[] = {
        {"an escape cut in two", long4095 + "\\\"tail", long4095},
        {"an escaped backslash at the cut", std::string(4094, 'a') + "\\\\x",
         std::string(4094, 'a') + "\\"},
        {"a \\u escape cut in two", std::string(4092, 'a') + "\\u00e9", std::string(4092, 'a')},
        {"a surrogate pair cut in two", std::string(4090, 'a') + "\\ud83d\\ude00",
         std::string(4090, 'a')},
        {"a character cut in two", long4095 + "\xc3\xa9", long4095},
        {"invalid UTF-8", "caf\xe9 ok", "caf ok"},
        {"an escape JSON does not have", "a\\qb", "a_qb"},
        {"plain text", "/home/ada/my \\\"q\\\" 项目", "/home/ada/my \"q\" 项目"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new home for each case, so that s1.json cannot be the record of the case before.
        TempFolder home;
        // The value goes in without escaping, so the hook itself meets the cut escapes and the bad
        // bytes.
        const std::string input =
            R"({"session_id":"s1","hook_event_name":"Stop","cwd":")" + c.cwd + R"("})";
        ASSERT_EQ(0, runHook({"HOME=" + home.path().string(), "PATH=/usr/bin:/bin"}, input));
        const std::string record = test::readFile(home / ".claude" / "morlune" / "s1.json");
        // With exceptions off, bad JSON comes back as a discarded value, and the failure can show
        // the record.
        const json parsed = json::parse(record, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << record;
        EXPECT_EQ(c.expected, parsed["cwd"]);
    }
}

TEST(StatusHook, ASessionNamedWithADotFirstIsVisible) {
    TempFolder home;
    ASSERT_EQ(0, runHook({"HOME=" + home.path().string(), "PATH=/usr/bin:/bin"},
                         R"({"session_id":".hidden","hook_event_name":"Stop","cwd":"/"})"));
    // The whole list is compared, so a second file beside the record would fail too.
    EXPECT_EQ(std::vector<std::string>{"_hidden.json"},
              test::namesIn(home / ".claude" / "morlune"));
}

TEST(StatusHook, WithoutAnAbsoluteHomeNothingIsWritten) {
    TempFolder scratch;
    const std::string input = R"({"session_id":"s1","hook_event_name":"Stop","cwd":"/"})";
    // HOME unset, empty and relative: three ways to have no absolute home.
    for (const std::vector<std::string>& environment :
         {std::vector<std::string>{"PATH=/usr/bin:/bin"},
          std::vector<std::string>{"HOME=", "PATH=/usr/bin:/bin"},
          std::vector<std::string>{"HOME=relative/home", "PATH=/usr/bin:/bin"}}) {
        SCOPED_TRACE(environment.front());
        // After -c the shell takes the next argument as $0, here the scratch folder, and the one
        // after as $1, the hook. Starting there means that a record written under a relative path
        // would land in the scratch folder and be noticed. With exec the hook takes the shell's
        // place, so the exit status is its own.
        const pid_t hook = startProgram({"/bin/sh", "-c", "cd \"$0\" && exec \"$1\" working",
                                         scratch.path().string(), MORLUNE_STATUS_HOOK},
                                        environment, input);
        // Having nowhere to write is still a success for the hook's caller.
        EXPECT_EQ(0, exitStatus(hook));
        EXPECT_TRUE(fs::is_empty(scratch.path()));
        EXPECT_FALSE(fs::exists("/tmp/.claude/morlune/s1.json"));
    }
}

}  // namespace
}  // namespace morlune::radar
