// `morlune list`, run as a user runs it, over state folders of every kind: the text at the
// widths of narrow, ordinary and wide terminals, the JSON against its schema, and what hostile
// records cannot do to a terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "Programs.h"
#include "Session.h"
#include "TerminalText.h"
#include "support/Schema.h"
#include "support/TempFolder.h"

namespace morlune::tray_app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::TempFolder;

// `gmtime`, not `localtime`, because the text ends in Z. It takes 20 characters and a closing
// null, which fit in the 32.
std::string utc(Clock::time_point time) {
    const std::time_t seconds = Clock::to_time_t(time);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&seconds));
    return text;
}

// A record as the hook writes it; `ago` a little past whole minutes, so that the ages shown do
// not turn while a test runs.
void record(const fs::path& folder, const std::string& id, const std::string& state,
            const std::string& cwd, Clock::duration ago, const std::string& agent = "claude-code",
            const std::string& prompt = "", const std::string& message = "") {
    // The extra 5 s make a record of 2 min in truth 2 min 5 s old, which leaves 55 s before it
    // would read "3 min ago".
    const nlohmann::json fields = {{"session_id", id}, {"state", state},
                                   {"cwd", cwd},       {"agent", agent},
                                   {"prompt", prompt}, {"message", message},
                                   {"event", "Stop"},  {"time", utc(Clock::now() - ago - 5s)}};
    // The id is also the file name, so sessions in one folder need different ids. `dump` escapes
    // line breaks inside a value, which keeps the record on one line.
    test::writeFile(folder / (id + ".json"), fields.dump() + "\n");
}

// One session in each state, the way a working day leaves the folder.
void oneOfEach(const fs::path& folder) {
    // The message has two lines: the text output shows the first, the JSON keeps both.
    record(folder, "n1", "needs", "/home/ana/src/web-shop", 2min, "claude-code", "Deploy the shop",
           "Claude needs your permission to use Bash\nsecond line");
    record(folder, "w1", "working", "/home/ana/src/api", 5min, "codex",
           "Fix the login bug when the password has a quote in it");
    // With neither prompt nor message, the row falls back to the id: "session s1".
    record(folder, "s1", "session-start", "/home/ana/src/网店", 1min, "claude-code");
    record(folder, "d1", "done", "/home/ana/src/docs", 3h, "claude-code", "写一份发布说明");
    // Recorded as done like d1, but 13 h old where d1 is 3 h: the tests expect this one under
    // stale and d1 under done.
    record(folder, "x1", "done", "/home/ana/src/old", 13h, "codex", "Old work");
}

// Standard error is kept apart from the output, so that a test can demand that it is empty.
struct Listed {
    int status;
    std::string output;
    std::string errors;
};

// `morlune list` with `options`; `path` where it finds ssh and the rest.
Listed list(const fs::path& home, const std::vector<std::string>& options, size_t columns,
            const char* language = "C.UTF-8", const std::string& path = "/usr/bin:/bin") {
    std::vector<std::string> command = {MORLUNE_APP, "list"};
    command.insert(command.end(), options.begin(), options.end());
    // HOME leads the program to the state folder a test has filled, and COLUMNS gives it the width
    // to lay its text out for.
    const Finished run =
        runProgram(command, {"HOME=" + home.string(), "LANG=" + std::string(language),
                             "COLUMNS=" + std::to_string(columns), "PATH=" + path});
    return {run.status, run.output, run.errors};
}

// The newline that ends the text adds no empty line: "a\nb\n" gives two lines. The line counts in
// the tests below depend on this.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// Nothing a terminal would take as a command: no C0 or C1 control, no DEL, no bidirectional
// override, and all of it UTF-8.
bool harmless(const std::string& text) {
    // A line passes when `terminalSafe` finds nothing to change in it. The text is split first
    // because the newline is itself a control character.
    for (const std::string& line : linesOf(text))
        if (terminalSafe(line) != line) return false;
    return true;
}

TEST(List, OneOfEachStateGroupedAsTheWindowGroupsThemAtEachWidth) {
    TempFolder temp;
    oneOfEach(temp / "home/.claude/morlune");
    const struct Case {
        // In terminal cells. At 80, the indent, agent, folder, age and the gaps between them take
        // 2+11+2+8+2+2+9 = 36, which leaves 44 for the work: 43 characters and the ellipsis. At 40
        // the agent column goes, leaving 17. At 200 nothing is cut, and the rows are not stretched
        // to fill the width.
        size_t width;
        const char* language;
        std::string text;
    } cases[] = {
        {80, "C.UTF-8",
         "needs you · 1\n"
         "  Claude Code  web-shop  Claude needs your permission to use Bash      2 min ago\n"
         "working · 1\n"
         "  Codex        api       Fix the login bug when the password has a q…  5 min ago\n"
         "started · 1\n"
         "  Claude Code  网店      session s1                                    1 min ago\n"
         "done · 1\n"
         "  Claude Code  docs      写一份发布说明                                  3 h ago\n"
         "stale · 1\n"
         "  Codex        old       Old work                                       13 h ago\n"},
        {40, "C.UTF-8",
         "needs you · 1\n"
         "  web-shop  Claude needs you…  2 min ago\n"
         "working · 1\n"
         "  api       Fix the login bu…  5 min ago\n"
         "started · 1\n"
         "  网店      session s1         1 min ago\n"
         "done · 1\n"
         "  docs      写一份发布说明       3 h ago\n"
         "stale · 1\n"
         "  old       Old work            13 h ago\n"},
        {200, "zh_CN.UTF-8",
         "需要你 · 1\n"
         "  Claude Code  web-shop  Claude needs your permission to use Bash                2 "
         "分钟前\n"
         "工作中 · 1\n"
         "  Codex        api       Fix the login bug when the password has a quote in it   5 "
         "分钟前\n"
         "已开始 · 1\n"
         "  Claude Code  网店      会话 s1                                                 1 "
         "分钟前\n"
         "已完成 · 1\n"
         "  Claude Code  docs      写一份发布说明                                          3 "
         "小时前\n"
         "已过时 · 1\n"
         "  Codex        old       Old work                                               13 "
         "小时前\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " " + c.language);
        const Listed run = list(temp / "home", {}, c.width, c.language);
        EXPECT_EQ(0, run.status);
        EXPECT_EQ("", run.errors);
        EXPECT_EQ(c.text, run.output);
        // Measured in cells, not bytes: 网店 is six bytes but four cells, so `size()` would refuse
        // rows that fit.
        for (const std::string& line : linesOf(run.output))
            EXPECT_LE(cellsOf(line), c.width) << line;
    }
}

TEST(List, AnEmptyOrMissingFolderSaysSoInOneLine) {
    // With `made` false the test creates not even the home folder; both runs must read the same to
    // the user.
    for (const bool made : {false, true}) {
        TempFolder temp;
        if (made) fs::create_directories(temp / "home/.claude/morlune");
        const Listed run = list(temp / "home", {}, 80);
        EXPECT_EQ(0, run.status);
        EXPECT_EQ(
            "No sessions yet. They show up here as soon as one of your agents gets to "
            "work.\n",
            run.output);
        // Cut to the width like a row: 39 characters and the ellipsis make 40.
        const Listed narrow = list(temp / "home", {}, 40);
        EXPECT_EQ("No sessions yet. They show up here as s…\n", narrow.output);
        // The JSON keeps its shape when there is nothing to list, so a program reading it gets two
        // empty arrays instead of the sentence.
        EXPECT_EQ(R"({"hosts":[],"sessions":[]})"
                  "\n",
                  list(temp / "home", {"--json"}, 80).output);
    }
}

// Records are written by other programs, and anyone who can write the folder can write one.
TEST(List, HostileRecordsCannotCommandTheTerminalNorWidenIt) {
    TempFolder temp;
    const fs::path folder = temp / "home/.claude/morlune";
    // Some literals are split because a hex escape takes in every hex digit after it: unsplit,
    // `\x9b2J` would be read as one number, 9b2, and `\x7fdel` would swallow the d and e.
    const std::string hostile[] = {
        "\x1b]0;owned\x07\x1b[2J\x1b[31mred",  // title, clear screen, colour
        "\xc2\x9b"
        "2J C1 CSI",  // the one-byte CSI, as UTF-8
        "\xe2\x80\xae"
        "reversed \xe2\x81\xa6isolated",  // bidirectional override and isolate
        "tab\there\rcarriage\bback\x7f"
        "del",
        std::string(5000, 'W') + "界",
    };
    // Each text goes into the folder, the prompt and the message, so whichever of them a row shows
    // is hostile. The ids h0 to h4 are plain, so that a session can be found again.
    for (size_t i = 0; i < std::size(hostile); ++i) {
        const std::string name = "h" + std::to_string(i);
        record(folder, name, "needs", "/x/" + hostile[i], 0s, "codex", hostile[i], hostile[i]);
    }
    // Text that is not UTF-8 is no JSON, so no record: written by hand, as it stands.
    test::writeFile(folder / "bytes.json",
                    "{\"session_id\":\"bytes\",\"state\":\"needs\",\"prompt\":\"\xff\xfe\"}");
    // Not records, or not to be read: a pipe would block, a link leads elsewhere, a huge file.
    ASSERT_EQ(0, ::mkfifo((folder / "fifo.json").c_str(), 0600));
    // A well-formed record, so its content gives no reason to leave it out: what must keep it off
    // the list is that it is reached through a link.
    test::writeFile(temp / "elsewhere.json", R"({"session_id":"elsewhere","state":"needs"})");
    fs::create_symlink(temp / "elsewhere.json", folder / "link.json");
    test::writeFile(folder / "big.json",
                    R"({"session_id":"big","prompt":")" + std::string(100000, 'x') + "\"}");
    test::writeFile(folder / "array.json", "[1,2,3]");
    for (const size_t width : {40, 80, 200}) {
        SCOPED_TRACE(width);
        const Listed run = list(temp / "home", {}, width);
        EXPECT_EQ(0, run.status);
        EXPECT_TRUE(harmless(run.output)) << run.output;
        const auto lines = linesOf(run.output);
        // One heading and five rows, six lines in all. The other five files in the folder (bytes,
        // fifo, link, big and array) must add nothing, and no line break inside a record may add a
        // line.
        EXPECT_EQ(1 + std::size(hostile), lines.size()) << run.output;
        for (const std::string& line : lines) EXPECT_LE(cellsOf(line), width) << line;
        EXPECT_EQ(std::string::npos, run.output.find("elsewhere"));
    }
    const Listed json = list(temp / "home", {"--json"}, 80);
    const auto document = nlohmann::json::parse(json.output);
    // An assertion that stops the test, since the loop below would pass without checking anything
    // if there were no sessions.
    ASSERT_EQ(std::size(hostile), document["sessions"].size());
    // JSON escapes what a terminal would act on.
    EXPECT_TRUE(harmless(json.output));
    for (const auto& session : document["sessions"])
        if (session["id"] == "h0") {
            // Parsing gives back the control characters the output had escaped, so the JSON is
            // harmless to print and still loses nothing of the message.
            EXPECT_EQ(hostile[0], session["message"]);
        }
}

TEST(List, AThousandRecordsAllListedInOrder) {
    TempFolder temp;
    const fs::path folder = temp / "home/.claude/morlune";
    // Taken in turn by i % 4, so each state gets 250 records. The ages stay below 50 min, far from
    // the 13 h at which a done session is expected to be stale.
    const char* states[] = {"needs", "working", "session-start", "done"};
    for (int i = 0; i < 1000; ++i)
        record(folder, "s" + std::to_string(i), states[i % 4],
               "/src/project-" + std::to_string(i % 37), std::chrono::minutes(i % 50),
               i % 2 ? "codex" : "claude-code", "Prompt number " + std::to_string(i));
    const Listed run = list(temp / "home", {}, 120);
    EXPECT_EQ(0, run.status);
    const auto lines = linesOf(run.output);
    // 1000 rows and 4 headings. Each group takes 251 lines with its heading, which puts the
    // headings at 0, 251, 502 and 753.
    ASSERT_EQ(1004u, lines.size());
    EXPECT_EQ("needs you · 250", lines[0]);
    EXPECT_EQ("working · 250", lines[251]);
    EXPECT_EQ("started · 250", lines[502]);
    EXPECT_EQ("done · 250", lines[753]);

    const auto document = nlohmann::json::parse(list(temp / "home", {"--json"}, 80).output);
    ASSERT_EQ(1000u, document["sessions"].size());
    // Within a state, the sessions of a folder together, the folder heard from last first.
    std::vector<std::string> folders;
    // A folder is added when it differs from the one before it, so a folder whose sessions were
    // split up would be counted twice. As 4 and 37 share no factor, the 250 sessions in this state
    // reach all 37 folders, and exactly 37 entries mean that each stood together.
    for (const auto& session : document["sessions"])
        if (session["state"] == "needs" && (folders.empty() || folders.back() != session["folder"]))
            folders.push_back(session["folder"]);
    EXPECT_EQ(37u, folders.size());
}

// The JSON as documented: checked against docs/list.schema.json, in the order of the text.
TEST(List, JsonFollowsItsSchema) {
    TempFolder temp;
    oneOfEach(temp / "home/.claude/morlune");
    // Run in Chinese on purpose: the states checked below must still be the fixed English words.
    const Listed run = list(temp / "home", {"--json"}, 80, "zh_CN.UTF-8");
    EXPECT_EQ(0, run.status);
    // A single line, although one message has a line break in it: the break must come out escaped.
    ASSERT_EQ(1u, linesOf(run.output).size());
    const fs::path file = temp / "list.json";
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the schema check reads it.
    std::ofstream(file) << run.output;
    EXPECT_TRUE(test::followsSchema(MORLUNE_LIST_SCHEMA, file)) << run.output;
    const auto sessions = nlohmann::json::parse(run.output)["sessions"];
    std::vector<std::string> order;
    for (const auto& session : sessions)
        order.push_back(session["id"].get<std::string>() + " " +
                        session["state"].get<std::string>());
    // The states are those of the list, not of the records: s1 was written as "session-start" and
    // x1 as "done".
    EXPECT_EQ(
        (std::vector<std::string>{"n1 needs", "w1 working", "s1 started", "d1 done", "x1 stale"}),
        order);
    EXPECT_EQ("codex", sessions[1]["agent"]);
    // An empty host stands for this machine.
    EXPECT_EQ("", sessions[1]["host"]);
    EXPECT_EQ(nlohmann::json::array(), nlohmann::json::parse(run.output)["hosts"]);
    EXPECT_EQ("Claude needs your permission to use Bash\nsecond line", sessions[0]["message"]);
}

// Two other machines in the hosts file, through a stand-in for ssh in `bin`: devbox tells one
// working session, gone cannot be reached.
void followTwoMachines(const fs::path& home, const fs::path& bin) {
    // Two machines are expected from these three lines: the one starting with # is a comment.
    test::writeFile(home / ".config/morlune/hosts", "# my machines\ndevbox\ngone\n");
    // The record travels inside an envelope whose `name` is its file on the other machine; the
    // list joins host and name into "devbox/w9.json".
    const nlohmann::json line = {{"v", 1},
                                 {"kind", "record"},
                                 {"name", "w9.json"},
                                 {"record",
                                  {{"session_id", "w9"},
                                   {"state", "working"},
                                   {"cwd", "/srv/shop"},
                                   {"agent", "codex"},
                                   {"prompt", "Ship it"},
                                   {"time", utc(Clock::now() - 7min - 5s)}}}};
    // The script drops its arguments up to `--`, so `$2` is the host. For devbox, `printf` writes
    // the record and the "current" message on a line each, then `exec` turns the shell into a
    // `sleep` that holds the connection open and leaves no child behind when it is ended. Another
    // host gets an error and 255, the status ssh gives when it fails to connect. The record stands
    // in single quotes, so its fields must not contain one.
    test::writeFile(bin / "ssh",
                    "#!/bin/sh\nwhile [ \"$1\" != -- ]; do shift; done\n"
                    "if [ \"$2\" = devbox ]; then\n  printf '%s\\n' '" +
                        line.dump() +
                        "' '{\"v\":1,\"kind\":\"current\"}'\n  exec sleep 30\nfi\n"
                        "echo 'ssh: connect to host gone port 22: Connection refused' "
                        ">&2\nexit 255\n");
    fs::permissions(bin / "ssh", fs::perms::owner_all);
}

TEST(List, OtherMachinesUnderTheirHeadingsAsTheWindowShowsThem) {
    TempFolder temp;
    record(temp / "home/.claude/morlune", "n1", "needs", "/home/ana/src/web-shop", 2min,
           "claude-code", "", "Claude needs your permission to use Bash");
    followTwoMachines(temp / "home", temp / "bin");
    const std::string path = (temp / "bin").string() + ":/usr/bin:/bin";

    const Listed text = list(temp / "home", {}, 80, "C.UTF-8", path);
    EXPECT_EQ(0, text.status);
    EXPECT_EQ("", text.errors);
    const auto lines = linesOf(text.output);
    // Three lines for this machine, three for devbox and one for gone, which has no sessions to
    // show.
    ASSERT_EQ(7u, lines.size()) << text.output;
    EXPECT_EQ("This machine", lines[0]);
    EXPECT_EQ("  needs you · 1", lines[1]);
    EXPECT_EQ("    Claude Code  web-shop  Claude needs your permission to use Bash  2 min ago",
              lines[2]);
    EXPECT_EQ("devbox — connected", lines[3]);
    EXPECT_EQ("  working · 1", lines[4]);
    // Padded to the longer message of the other machine's row: the columns line up across
    // machines, not just within one.
    EXPECT_EQ("    Codex        shop      Ship it                                   7 min ago",
              lines[5]);
    // The time that follows depends on when the test runs, so just the beginning is compared.
    EXPECT_TRUE(lines[6].starts_with("gone — unreachable since ")) << lines[6];

    const Listed json = list(temp / "home", {"--json"}, 80, "C.UTF-8", path);
    const fs::path file = temp / "list.json";
    std::ofstream(file) << json.output;
    EXPECT_TRUE(test::followsSchema(MORLUNE_LIST_SCHEMA, file)) << json.output;
    const auto document = nlohmann::json::parse(json.output);
    ASSERT_EQ(2u, document["sessions"].size());
    EXPECT_EQ("", document["sessions"][0]["host"]);
    EXPECT_EQ("devbox", document["sessions"][1]["host"]);
    EXPECT_EQ("working", document["sessions"][1]["state"]);
    EXPECT_EQ("devbox/w9.json", document["sessions"][1]["record"]);
    ASSERT_EQ(2u, document["hosts"].size());
    // Compares the whole object, so a connected host must carry no further field, while an
    // unreachable one must have `since`.
    EXPECT_EQ((nlohmann::json{{"host", "devbox"}, {"state", "connected"}}), document["hosts"][0]);
    EXPECT_EQ("unreachable", document["hosts"][1]["state"]);
    EXPECT_TRUE(document["hosts"][1].contains("since"));
}

// The Qt libraries the dynamic loader reports loading for `morlune list` run in `home`.
std::string qtLoadedBy(const fs::path& home, const std::string& path) {
    // `LD_DEBUG=libs` makes the glibc loader report its library searches and initialisers on
    // standard error, which is why `run.errors` is read here.
    const Finished run = runProgram({MORLUNE_APP, "list"}, {"HOME=" + home.string(), "LANG=C.UTF-8",
                                                            "PATH=" + path, "LD_DEBUG=libs"});
    EXPECT_EQ(0, run.status);
    // Without this, a loader that reports nothing would give an empty result, and the test for no
    // Qt would pass with nothing shown.
    EXPECT_NE(std::string::npos, run.errors.find("calling init")) << "LD_DEBUG reports loads";
    // A library is named many times in the report; the set keeps one of each, in a fixed order
    // that can be compared as text.
    std::set<std::string> loaded;
    // The match ends at the first character that is no letter, so "libQt6Core.so.6" gives
    // "libQt6Core".
    const std::regex library("libQt6[A-Za-z]*");
    for (auto it = std::sregex_iterator(run.errors.begin(), run.errors.end(), library);
         it != std::sregex_iterator(); ++it)
        loaded.insert(it->str());
    std::string names;
    for (const std::string& name : loaded) names += (names.empty() ? "" : " ") + name;
    return names;
}

// A list of this machine alone starts without Qt; following other machines takes Qt Core, and
// nothing of a window system.
TEST(List, QtIsLoadedOnlyToFollowOtherMachines) {
    TempFolder temp;
    oneOfEach(temp / "home/.claude/morlune");
    // Has to run before the hosts file is written, as both halves share one home.
    EXPECT_EQ("", qtLoadedBy(temp / "home", "/usr/bin:/bin"));
    followTwoMachines(temp / "home", temp / "bin");
    // Compared as a whole: a second Qt library, such as libQt6Gui, would make the text longer and
    // fail.
    EXPECT_EQ("libQt6Core", qtLoadedBy(temp / "home", (temp / "bin").string() + ":/usr/bin:/bin"));
}

}  // namespace
}  // namespace morlune::tray_app
