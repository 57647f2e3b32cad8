// The app's reading of another machine's follow stream, fed what a hostile host could send, and
// the hosts file it follows.
#include <gtest/gtest.h>

#include "FollowReader.h"
#include "HostList.h"
#include "ShellCommand.h"
#include "contract/FollowStream.h"

namespace morlune::tray_app {
namespace {

// A fixed arrival time, handed to each take, so that no result depends on the clock of the machine
// running the test.
const Clock::time_point now = Clock::from_time_t(1'800'000'000);

// Both arguments go in as they are, neither quoted nor escaped, so a case can pass an array, a
// climbing name or broken bytes. The line break at the end is what completes the line for the
// reader.
std::string recordLine(const std::string& name, const std::string& record) {
    return R"({"v":1,"kind":"record","name":")" + name + R"(","record":)" + record + "}\n";
}

const std::string working = R"({"session_id":"s1","state":"working","cwd":"/home/ada/shop"})";
const std::string current = "{\"v\":1,\"kind\":\"current\"}\n";

// The records each update names, "-" before the removed ones.
std::vector<std::string> namesOf(const std::vector<RecordUpdate>& updates) {
    std::vector<std::string> names;
    // An update without a session is a removal: dropping a.json of devbox reads "-devbox/a.json".
    for (const auto& update : updates) names.push_back((update.session ? "" : "-") + update.name);
    return names;
}

// A bad line costs only itself: where a good one follows in the same stream, that one must still
// come through. The names expected carry the host in front, as the reader is made for "devbox".
TEST(FollowReader, TakesWellFormedLinesAndSkipsWhatIsNot) {
    const struct Case {
        const char* name;
        std::string stream;
        std::vector<std::string> expected;
    } cases[] = {
        {"a record", recordLine("a.json", working), {"devbox/a.json"}},
        {"not JSON",
         "{\"v\":1,\"kind\":\"record\"\n" + recordLine("a.json", working),
         {"devbox/a.json"}},
        {"not UTF-8",
         recordLine("b.json", R"({"cwd":"caf)"
                              "\xe9"
                              R"("})"),
         {}},
        {"another version",
         R"({"v":2,"kind":"record","name":"a.json","record":{}})"
         "\n",
         {}},
        {"an unknown kind",
         R"({"v":1,"kind":"shout","name":"a.json"})"
         "\n",
         {}},
        {"a record that is no object", recordLine("a.json", "[1]"), {}},
        {"a name that climbs", recordLine("../../etc.json", working), {}},
        {"a hidden name", recordLine(".a.json", working), {}},
        {"a name without .json", recordLine("a", working), {}},
        {"a line too long, then a good one",
         recordLine("a.json", R"({"cwd":")" + std::string(follow::longestLine, 'x') + "\"}") +
             recordLine("b.json", working),
         {"devbox/b.json"}},
        {"an endless line", std::string(3 * follow::longestLine, 'x'), {}},
        {"a removal of a record never told",
         R"({"v":1,"kind":"removed","name":"z.json"})"
         "\n",
         {}},
        {"NUL bytes", std::string("\0\0\n", 3) + recordLine("a.json", working), {"devbox/a.json"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new reader for each case, so no record of an earlier one is known. The removal of
        // z.json depends on that to name something never told.
        FollowReader reader("devbox");
        // Gathered over all the calls: a piece of 13 bytes mostly ends inside a line, so the
        // reader has to keep the unfinished part until the rest arrives.
        std::vector<RecordUpdate> updates;
        // Fed in small pieces, as a slow link delivers it.
        for (size_t at = 0; at < c.stream.size(); at += 13)
            for (auto& update : reader.take(std::string_view(c.stream).substr(at, 13), now))
                updates.push_back(std::move(update));
        EXPECT_EQ(c.expected, namesOf(updates));
    }
}

// The raw string holds JSON escapes, which parsing turns into a real line break and a real escape
// character. The reader hands them on unchanged, so whoever uses the folder has to deal with them.
TEST(FollowReader, SessionsCarryTheHostAndControlCharactersStayInTheText) {
    FollowReader reader("devbox");
    const auto updates = reader.take(
        recordLine("a.json", R"({"session_id":"s1","state":"needs","cwd":"/p\nq\u001b[2J"})"), now);
    // Asserted, since the checks below index the first update and look into its session.
    ASSERT_EQ(1u, updates.size());
    ASSERT_TRUE(updates[0].session);
    EXPECT_EQ("devbox", updates[0].session->host);
    EXPECT_EQ(SessionState::needs, updates[0].session->state);
    EXPECT_EQ("/p\nq\x1b[2J", updates[0].session->folder);
    // A time later than its arrival is not believed.
    EXPECT_EQ(now, updates[0].session->changed);
}

TEST(FollowReader, ANewStreamDropsTheRecordsItNoLongerTells) {
    FollowReader reader("devbox");
    // Leaves the reader knowing a.json and b.json, with the stream marked complete by the current
    // line.
    reader.take(recordLine("a.json", working) + recordLine("b.json", working) + current, now);
    EXPECT_TRUE(reader.isCurrent());
    // Forgets that the stream was complete, but not the records. Which of them are gone shows only
    // when the new stream says current, so a.json is removed last, after b.json and c.json have
    // been told.
    reader.restart();
    EXPECT_FALSE(reader.isCurrent());
    EXPECT_EQ((std::vector<std::string>{"devbox/b.json", "devbox/c.json", "-devbox/a.json"}),
              namesOf(reader.take(
                  recordLine("b.json", working) + recordLine("c.json", working) + current, now)));
    EXPECT_EQ((std::vector<std::string>{"-devbox/b.json"}),
              namesOf(reader.take(R"({"v":1,"kind":"removed","name":"b.json"})"
                                  "\n",
                                  now)));
    // b.json and c.json were left after the restart, and the removal took b.json, so c.json alone
    // remains.
    EXPECT_EQ(1u, reader.size());
}

TEST(FollowReader, BelievesNoMoreThanItsShareOfRecords) {
    FollowReader reader("devbox");
    std::string stream;
    // Each record has a name of its own, so none merely replaces an earlier one and the last five
    // are over the limit.
    for (size_t i = 0; i < mostRecords + 5; ++i)
        stream += recordLine(std::to_string(i) + ".json", working);
    // Everything comes in one call, so the limit has to hold within a take and not just between
    // two. The five beyond it give no update.
    EXPECT_EQ(mostRecords, reader.take(stream, now).size());
    EXPECT_EQ(mostRecords, reader.size());
}

TEST(HostList, TakesOneDestinationALine) {
    // Three of the lines are kept. Blanks around a name and the carriage return are cut off, while
    // the option, the two words, the slash and the second devbox are dropped. The stray byte in
    // the last line costs that line and not the whole file.
    EXPECT_EQ((std::vector<std::string>{"devbox", "ada@build.example.org", "héte"}),
              hostsIn("devbox\n\n  # the build machine\n  ada@build.example.org  \r\n"
                      "-oProxyCommand=sh\n two words\nx/y\ndevbox\nh\xc3\xa9te\nbad\xe9\n"));
    // The rule for a single line: the destination without its blanks, or nothing where the line
    // names none.
    EXPECT_EQ(std::nullopt, hostLine("-F/tmp/config"));
    EXPECT_EQ("devbox", hostLine(" devbox\t"));
    std::string many;
    for (size_t i = 0; i < mostHosts + 3; ++i) many += "h" + std::to_string(i) + "\n";
    EXPECT_EQ(mostHosts, hostsIn(many).size());
}

TEST(RemoteShellCommand, QuotesWhatCameFromTheOtherMachine) {
    // Plain names need no quotes of their own. $SHELL stands within single quotes, so the shell
    // here leaves it alone and the one on the other machine fills it in.
    EXPECT_EQ("ssh -t devbox 'cd /home/ada/web-shop && exec $SHELL'",
              remoteShellCommand("devbox", "/home/ada/web-shop"));
    // Each layer quoted for the shell that reads it: here, then there.
    EXPECT_EQ(R"(ssh -t 'a;b' 'cd '\''/p/it'\''\'\'''\''s $(rm -rf ~)'\'' && exec $SHELL')",
              remoteShellCommand("a;b", "/p/it's $(rm -rf ~)"));
    // A path with a line break or one that is not absolute gives no command at all, rather than a
    // quoted one.
    EXPECT_EQ(std::nullopt, remoteShellCommand("devbox", "/p\nrm -rf ~"));
    EXPECT_EQ(std::nullopt, remoteShellCommand("devbox", "relative"));
}

}  // namespace
}  // namespace morlune::tray_app
