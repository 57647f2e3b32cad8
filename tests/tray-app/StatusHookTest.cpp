// The status hook fed what a hostile or broken agent could send: every record it writes must be
// valid JSON, and it writes only into the user's own home.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "Programs.h"
#include "support/Eventually.h"
#include "support/OrdinaryUser.h"
#include "support/RequiresRoot.h"
#include "support/TempFolder.h"

namespace morlune::tray_app {
namespace {

using nlohmann::json;
using test::ordinaryUser;
using test::TempFolder;
namespace fs = std::filesystem;

int runHook(const std::vector<std::string>& environment, const std::string& input) {
    return exitStatus(startProgram({MORLUNE_STATUS_HOOK, "working"}, environment, input));
}

// A PreToolUse input of exactly `size` bytes: the top-level fields around a tool input that
// fills the rest, the folder last.
std::string inputOfSize(size_t size) {
    const std::string front =
        R"({"session_id":"s1","hook_event_name":"PreToolUse","tool_input":{"content":")";
    const std::string back = R"("},"cwd":"/p"})";
    return front + std::string(size - front.size() - back.size(), 'x') + back;
}

// Whether `pid` catches `signal` by now, as /proc shows it.
bool catches(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("SigCgt:"))
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

TEST(StatusHook, RecordsAreValidJsonWhateverComesIn) {
    const std::string long4095 = std::string(4095, 'a');
    const struct Case {
        const char* name;
        std::string cwd;  // as it stands between the quotes of the hook's input
        std::string expected;
    } cases[] = {
        {"an escape cut in two", long4095 + "\\\"tail", long4095},
        {"an escaped backslash at the cut", std::string(4094, 'a') + "\\\\x",
         std::string(4094, 'a') + "\\"},
        // Escapes are cut as they are written back, decoded: these two take fewer bytes then.
        {"a \\u escape at the cut", std::string(4092, 'a') + "\\u00e9",
         std::string(4092, 'a') + "é"},
        {"a surrogate pair at the cut", std::string(4090, 'a') + "\\ud83d\\ude00",
         std::string(4090, 'a') + "😀"},
        {"a character cut in two", long4095 + "\xc3\xa9", long4095},
        {"invalid UTF-8", "caf\xe9 ok", "caf\xef\xbf\xbd ok"},
        {"an escape JSON does not have", "a\\qb", "a\\qb"},
        {"plain text", "/home/ada/my \\\"q\\\" 项目", "/home/ada/my \"q\" 项目"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder home;
        const std::string input =
            R"({"session_id":"s1","hook_event_name":"Stop","cwd":")" + c.cwd + R"("})";
        ASSERT_EQ(0, runHook({"HOME=" + home.path().string(), "PATH=/usr/bin:/bin"}, input));
        const std::string record = test::readFile(home / ".claude" / "morlune" / "s1.json");
        const json parsed = json::parse(record, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << record;
        EXPECT_EQ(c.expected, parsed["cwd"]);
    }
}

TEST(StatusHook, ASessionNamedWithADotFirstIsVisible) {
    TempFolder home;
    ASSERT_EQ(0, runHook({"HOME=" + home.path().string(), "PATH=/usr/bin:/bin"},
                         R"({"session_id":".hidden","hook_event_name":"Stop","cwd":"/"})"));
    EXPECT_EQ(std::vector<std::string>{"_hidden.json"},
              test::namesIn(home / ".claude" / "morlune"));
}

TEST(StatusHook, WithoutAnAbsoluteHomeNothingIsWritten) {
    TempFolder scratch;
    const std::string input = R"({"session_id":"s1","hook_event_name":"Stop","cwd":"/"})";
    for (const std::vector<std::string>& environment :
         {std::vector<std::string>{"PATH=/usr/bin:/bin"},
          std::vector<std::string>{"HOME=", "PATH=/usr/bin:/bin"},
          std::vector<std::string>{"HOME=relative/home", "PATH=/usr/bin:/bin"},
          // A home that does not exist is not made.
          std::vector<std::string>{"HOME=" + (scratch / "missing").string(),
                                   "PATH=/usr/bin:/bin"}}) {
        SCOPED_TRACE(environment.front());
        const pid_t hook = startProgram({"/bin/sh", "-c", "cd \"$0\" && exec \"$1\" working",
                                         scratch.path().string(), MORLUNE_STATUS_HOOK},
                                        environment, input);
        EXPECT_EQ(0, exitStatus(hook));
        EXPECT_TRUE(fs::is_empty(scratch.path()));
        EXPECT_FALSE(fs::exists("/tmp/.claude/morlune/s1.json"));
    }
}

// The agent writes all of its input and waits: a hook that stops reading early hands it a broken
// pipe, whatever the hook does with the input.
TEST(StatusHook, TakesAllOfItsInputAndSucceedsWhateverHappens) {
    const std::string input = inputOfSize(200 * 1024);
    const struct Case {
        const char* name;
        const char* state;
        const char* recorder;  // what lies beside the script in the recorder's place
        bool recorded;
    } cases[] = {
        {"recorded", "working", "the recorder", true},
        {"a state the hook does not know", "stopped", "the recorder", false},
        {"no recorder", "working", "", false},
        {"a recorder that may not run", "working", "a file", false},
        {"a folder in the recorder's place", "working", "a folder", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const fs::path hooks = temp / "hooks", recorder = hooks / "morlune-status-recorder";
        fs::create_directories(hooks);
        fs::create_directories(temp / "home");
        fs::copy_file(MORLUNE_STATUS_HOOK, hooks / "morlune-status.sh");
        if (c.recorder == std::string("the recorder"))
            fs::copy_file(MORLUNE_STATUS_RECORDER, recorder);
        if (c.recorder == std::string("a file")) {
            fs::copy_file(MORLUNE_STATUS_RECORDER, recorder);
            fs::permissions(recorder, fs::perms(0644));
        }
        if (c.recorder == std::string("a folder")) fs::create_directories(recorder);

        bool taken = false;
        const pid_t hook =
            startProgram({(hooks / "morlune-status.sh").string(), c.state},
                         {"HOME=" + (temp / "home").string(), "PATH=/usr/bin:/bin"}, input, &taken);
        EXPECT_EQ(0, exitStatus(hook));
        EXPECT_TRUE(taken);
        EXPECT_EQ(c.recorded, fs::exists(temp / "home" / ".claude" / "morlune" / "s1.json"));
    }
}

// The fields must lie within the first 64 KiB; nothing after is looked at.
TEST(StatusHook, LooksAtTheFirst64KiBOnly) {
    const struct Case {
        size_t size;
        std::string cwd;
    } cases[] = {
        {64 * 1024, "/p"}, {64 * 1024 + 2, ""},  // the folder's closing quote lies beyond
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        TempFolder home;
        ASSERT_EQ(0, runHook({"HOME=" + home.path().string()}, inputOfSize(c.size)));
        const json record = json::parse(test::readFile(home / ".claude" / "morlune" / "s1.json"));
        EXPECT_EQ("s1", record["session_id"]);
        EXPECT_EQ("PreToolUse", record["event"]);
        EXPECT_EQ(c.cwd, record["cwd"]);
    }
}

// The record replaces a file or a link of its name, never writing through the link, and leaves
// nothing beside it; a folder of its name stays as it is.
TEST(StatusHook, ReplacesWhatHasItsNameInOneStep) {
    const struct Case {
        const char* name;
        std::function<void(const fs::path& record, const fs::path& elsewhere)> arrange;
        bool recorded;
    } cases[] = {
        {"an older record",
         [](const fs::path& record, const fs::path&) { test::writeFile(record, "{}"); }, true},
        {"a link",
         [](const fs::path& record, const fs::path& elsewhere) {
             fs::create_symlink(elsewhere, record);
         },
         true},
        {"a folder",
         [](const fs::path& record, const fs::path&) { fs::create_directories(record / "x"); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder home;
        const fs::path state = home / ".claude" / "morlune";
        test::writeFile(home / "elsewhere", "mine");
        fs::create_directories(state);
        c.arrange(state / "s1.json", home / "elsewhere");

        ASSERT_EQ(0, runHook({"HOME=" + home.path().string()},
                             R"({"session_id":"s1","hook_event_name":"Stop","cwd":"/"})"));

        EXPECT_EQ("mine", test::readFile(home / "elsewhere"));
        EXPECT_EQ(std::vector<std::string>{"s1.json"}, test::namesIn(state));
        EXPECT_EQ(c.recorded, fs::is_regular_file(fs::symlink_status(state / "s1.json")));
        if (c.recorded) {
            EXPECT_EQ("s1", json::parse(test::readFile(state / "s1.json"))["session_id"]);
        } else {
            EXPECT_TRUE(fs::exists(state / "s1.json" / "x"));
        }
    }
}

TEST(StatusHook, WritesOnlyIntoAFolderOfTheUsersOwn) {
    const struct Case {
        const char* name;
        uid_t owner;
        fs::perms mode;
        bool rootOnly;
    } cases[] = {
        {"another user's", 65534, fs::perms(0755), true},
        {"writable by everyone", ::geteuid(), fs::perms(01777), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rootOnly && !test::runsAsRoot()) continue;
        TempFolder home;
        const fs::path state = home / ".claude" / "morlune";
        fs::create_directories(state);
        ASSERT_EQ(0, ::chown(state.c_str(), c.owner, c.owner));
        fs::permissions(state, c.mode);

        ASSERT_EQ(0, runHook({"HOME=" + home.path().string()},
                             R"({"session_id":"s1","hook_event_name":"Stop","cwd":"/"})"));

        EXPECT_EQ(std::vector<std::string>{}, test::namesIn(state));
    }
    if (!test::runsAsRoot()) GTEST_SKIP() << "the cases that require root were left out";
}

// Root run with another user's HOME (`sudo -E claude`) leaves nothing there, where a folder of
// root's would keep the user's own hook from ever recording again; the user's own run records.
TEST(StatusHook, RecordsOnlyForTheUserWhoseHomeItIs) {
    MORLUNE_REQUIRES_ORDINARY_USER();
    const auto user = ordinaryUser();
    // As the user runs it: from where they can reach it, the recorder beside it.
    const fs::path hooks = fs::path(MORLUNE_STATUS_HOOK).parent_path();
    const fs::path reachableHook = test::reachableByAnyone(hooks) / "morlune-status.sh";
    const struct Case {
        const char* name;
        std::vector<const char*> usersFolders;  // the rest are root's
        bool asUser;
        bool recorded;
    } cases[] = {
        {"root with the user's home", {""}, false, false},
        {"root with the user's .claude in its own home", {".claude"}, false, false},
        {"the user with their own home", {""}, true, true},
        {"the user with their own .claude and state folder",
         {"", ".claude", ".claude/morlune"},
         true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        fs::permissions(temp.path(), fs::perms(0755));
        const fs::path home = temp / "home";
        fs::create_directories(home);
        for (const char* folder : c.usersFolders) {
            fs::create_directories(home / folder);
            ASSERT_EQ(0, ::chown((home / folder).c_str(), user->uid, user->gid));
            fs::permissions(home / folder, fs::perms(0700));
        }
        const auto before = test::treeOf(home);

        const std::vector<std::string> hook = {reachableHook.string(), "working"};
        ASSERT_EQ(0, exitStatus(startProgram(
                         c.asUser ? user->running(hook) : hook,
                         {"HOME=" + home.string(), "PATH=/usr/bin:/bin"},
                         R"({"session_id":"s1","hook_event_name":"Stop","cwd":"/"})")));

        const fs::path state = home / ".claude" / "morlune";
        EXPECT_EQ(c.recorded, fs::exists(state / "s1.json"));
        if (c.recorded) {
            struct stat info {};
            ASSERT_EQ(0, ::stat(state.c_str(), &info));
            EXPECT_EQ(user->uid, info.st_uid);
            EXPECT_EQ(fs::perms(0700), test::modeOf(state));
        } else {
            EXPECT_EQ(before, test::treeOf(home));
        }
    }
}

// The prompt names the conversation until the next one, whatever events come between.
TEST(StatusHook, KeepsTheLatestPromptAcrossTheSessionsEvents) {
    TempFolder home;
    const struct Step {
        const char* state;
        std::string input;
        const char* prompt;
        const char* message;
    } steps[] = {
        {"working",
         R"({"session_id":"s1","hook_event_name":"UserPromptSubmit","prompt":"Fix the login bug\nIt fails"})",
         "Fix the login bug", ""},
        {"working",
         R"({"session_id":"s1","hook_event_name":"PreToolUse","tool_input":{"prompt":"x"}})",
         "Fix the login bug", ""},
        {"needs",
         R"({"session_id":"s1","hook_event_name":"Notification","message":"Claude needs your permission to use Bash"})",
         "Fix the login bug", "Claude needs your permission to use Bash"},
        {"working",
         R"({"session_id":"s1","hook_event_name":"UserPromptSubmit","prompt":"Now the tests"})",
         "Now the tests", ""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.input);
        ASSERT_EQ(0, exitStatus(startProgram({MORLUNE_STATUS_HOOK, step.state},
                                             {"HOME=" + home.path().string()}, step.input)));
        const json record = json::parse(test::readFile(home / ".claude" / "morlune" / "s1.json"));
        EXPECT_EQ(step.prompt, record["prompt"]);
        EXPECT_EQ(step.message, record["message"]);
    }
}

// The prompt is carried over from the record in place, which anyone with the user's rights may
// have replaced: whatever lies there, the hook neither waits on it nor takes anything from it.
TEST(StatusHook, AnEarlierRecordThatIsNoneCarriesNothingOver) {
    const struct Case {
        const char* name;
        std::function<void(const fs::path& record, const fs::path& elsewhere)> arrange;
    } cases[] = {
        {"not JSON",
         [](const fs::path& record, const fs::path&) { test::writeFile(record, "\xff{"); }},
        {"a prompt that is no string",
         [](const fs::path& record, const fs::path&) {
             test::writeFile(record, R"({"prompt":{"first":"x"}})");
         }},
        {"larger than a record",
         [](const fs::path& record, const fs::path&) {
             test::writeFile(record, R"({"prompt":"big",")" + std::string(70000, 'x') + "\":1}");
         }},
        {"a pipe", [](const fs::path& record, const fs::path&) { ::mkfifo(record.c_str(), 0600); }},
        {"a link to another record",
         [](const fs::path& record, const fs::path& elsewhere) {
             test::writeFile(elsewhere, R"({"prompt":"someone else's"})");
             fs::create_symlink(elsewhere, record);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder home;
        const fs::path state = home / ".claude" / "morlune";
        fs::create_directories(state);
        c.arrange(state / "s1.json", home / "elsewhere.json");

        ASSERT_EQ(0, runHook({"HOME=" + home.path().string()},
                             R"({"session_id":"s1","hook_event_name":"PreToolUse","cwd":"/"})"));

        EXPECT_EQ(std::vector<std::string>{"s1.json"}, test::namesIn(state));
        const json record = json::parse(test::readFile(state / "s1.json"), nullptr, false);
        ASSERT_TRUE(record.is_object());
        EXPECT_EQ("", record["prompt"]);
        EXPECT_EQ("PreToolUse", record["event"]);
    }
}

// The process the hook started, once it runs.
pid_t childOf(pid_t pid) {
    std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                           "/children");
    pid_t child = 0;
    return children >> child ? child : 0;
}

// Whatever ends the recorder, the hook reads its input to the end, says nothing and succeeds: the
// agent's event never fails because of it.
TEST(StatusHook, ARecorderEndedByAnySignalIsStillASuccess) {
    signal(SIGPIPE, SIG_IGN);
    for (const int ending : {SIGKILL, SIGTERM, SIGPIPE, SIGINT, SIGQUIT, SIGHUP, SIGUSR1, SIGALRM,
                             SIGSEGV, SIGABRT, SIGBUS}) {
        SCOPED_TRACE(strsignal(ending));
        TempFolder temp;
        const fs::path said = temp / "said";
        const int output = ::open(said.c_str(), O_WRONLY | O_CREAT, 0600);
        int input = -1;
        const pid_t hook =
            startProgramWithInput({MORLUNE_STATUS_HOOK, "working"},
                                  {"HOME=" + temp.path().string()}, input, output, output);
        ::close(output);
        ASSERT_GT(hook, 0);
        // The recorder is in place once it catches the faults it handles itself.
        pid_t recorder = 0;
        ASSERT_TRUE(test::eventually(
            [&] { return (recorder = childOf(hook)) > 0 && catches(recorder, SIGSEGV); }));
        ::kill(recorder, ending);
        // More than a pipe holds goes in whole, where a hook that had gone would refuse it.
        const std::string rest(1 << 20, ' ');
        size_t written = 0;
        for (ssize_t got; written < rest.size() &&
                          (got = ::write(input, rest.data() + written, rest.size() - written)) > 0;)
            written += size_t(got);
        EXPECT_EQ(rest.size(), written);
        ::close(input);
        EXPECT_EQ(0, exitStatus(hook));
        EXPECT_EQ("", test::readFile(said));
    }
}

}  // namespace
}  // namespace morlune::tray_app
