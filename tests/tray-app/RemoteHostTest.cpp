// The radar following other machines, with a stand-in for ssh: a script that says what a host
// would, so that every state and a hostile stream are shown without a server.
#include <QTest>
#include <fstream>

#include "Radar.h"
#include "RadarTest.h"
#include "RemoteHost.h"
#include "support/TempFolder.h"

namespace morlune::tray_app {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Short waits between attempts, so that a host which drops is tried again while the test is still
// waiting for it.
const Backoff quickly{.first = 50, .longest = 200, .rare = 200};

// One message of the stream, kept on one line because a line is what the host sends at a time. It
// goes into the scripts between single quotes, so it must not contain any itself.
const std::string needs =
    R"({"v":1,"kind":"record","name":"a.json","record":{"session_id":"a","state":"needs","cwd":"/srv/shop","agent":"claude-code"}})";
// Sent alone, this line is enough to make a host count as connected, as the last case of the first
// test shows.
const std::string current = R"({"v":1,"kind":"current"})";

// A stand-in for ssh in `folder` that runs `script` (sh) in that folder, its arguments one a
// line in `args` there.
QString standInSsh(const TempFolder& folder, const std::string& script) {
    const fs::path program = folder / "ssh";
    // Changing to the script's own folder first lets the scripts use plain names such as "tried"
    // for their files, wherever the program was started from. The arguments are written before the
    // script proper runs, and each run replaces those of the run before.
    test::writeFile(program, "#!/bin/sh\ncd \"$(dirname \"$0\")\"\nprintf '%s\\n' \"$@\" > args\n" +
                                 script + "\n");
    // A newly written file is not executable, and without this the program could not be started.
    fs::permissions(program, fs::perms::owner_all);
    return QString::fromStdString(program.string());
}

using RemoteHostTest = RadarTest;

TEST_F(RemoteHostTest, TellsHowTheHostStands) {
    // Three cases leave with 255, the code ssh uses for its own failures, so only the words on
    // stderr tell a refused login from a host that cannot be reached. 127 is the shell's code for
    // a command it did not find. In the last case "exec" puts sleep in the place of the shell, so
    // ending the process leaves no child behind.
    const struct Case {
        const char* name;
        std::string script;
        HostState expected;
    } cases[] = {
        {"keys refused", "echo 'ada@devbox: Permission denied (publickey).' >&2; exit 255",
         HostState::authenticationNeeded},
        {"host key unknown", "echo 'Host key verification failed.' >&2; exit 255",
         HostState::authenticationNeeded},
        {"no recorder there",
         "echo 'sh: 1: exec: morlune-status-recorder: not found' >&2; exit 127",
         HostState::hookMissing},
        {"a recorder without the follow mode", "exit 0", HostState::hookMissing},
        {"no route", "echo 'connect to host devbox port 22: Connection refused' >&2; exit 255",
         HostState::unreachable},
        {"connected", "echo '" + current + "'; exec sleep 30", HostState::connected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        // The folder is declared before the host and therefore outlives it: the program is still
        // there for as long as the host may start it.
        RemoteHost host("devbox", standInSsh(temp, c.script), "none", quickly);
        EXPECT_TRUE(QTest::qWaitFor([&] { return host.state() == c.expected; }, patience));
    }
}

TEST_F(RemoteHostTest, RunsTheFollowModeWithTheHostAsOneDestination) {
    TempFolder temp;
    RemoteHost host("ada@devbox", standInSsh(temp, "exit 0"), "/run/user/1/morlune-ssh-%C",
                    quickly);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(temp / "args"); }, patience));
    // The file exists as soon as the shell opens it, before anything is in it. The state changes
    // only after a run has ended, so waiting for that as well means that the arguments have been
    // written.
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.state() == HostState::hookMissing; }, patience));
    std::vector<std::string> arguments;
    std::ifstream in(temp / "args");
    for (std::string line; std::getline(in, line);) arguments.push_back(line);
    ASSERT_GE(arguments.size(), 3u);
    // The "--" ends the options, so whatever follows is taken as the destination even if it begins
    // with a dash. The command is a single argument, and its "~" is left for the shell on the host
    // to expand.
    EXPECT_EQ((std::vector<std::string>{"--", "ada@devbox",
                                        "exec ~/.claude/hooks/morlune-status-recorder --follow"}),
              std::vector<std::string>(arguments.end() - 3, arguments.end()));
    // These may stand anywhere among the arguments, but each must be an argument of its own, since
    // whole arguments are compared.
    for (const char* option : {"BatchMode=yes", "ControlMaster=auto",
                               "ControlPath=/run/user/1/morlune-ssh-%C", "ServerAliveInterval=10"})
        EXPECT_NE(arguments.end(), std::find(arguments.begin(), arguments.end(), option)) << option;
}

// The file "tried" carries the memory from one run to the next: the first run creates it and
// leaves with 255, later runs find it and stay connected.
TEST_F(RemoteHostTest, ADroppedHostIsTriedAgainAndComesBack) {
    TempFolder temp;
    // The first run drops at once; the next ones stay.
    const std::string script = "if [ -e tried ]; then echo '" + needs + "'; echo '" + current +
                               "'; exec sleep 30; fi; touch tried; exit 255";
    RemoteHost host("devbox", standInSsh(temp, script), "none", quickly);
    // Waited for first, because the state is soon replaced by the next attempt. The script prints
    // nothing on stderr, so 255 without words counts as unreachable.
    EXPECT_TRUE(QTest::qWaitFor([&] { return host.state() == HostState::unreachable; }, patience));
    EXPECT_TRUE(QTest::qWaitFor([&] { return host.state() == HostState::connected; }, patience));
}

TEST_F(RemoteHostTest, TheRadarShowsRemoteSessionsUnderTheirHost) {
    TempFolder home;
    const auto folder = home / "morlune";
    recordSession(folder, "local", "working", "/src/web");
    const QString ssh =
        standInSsh(home,
                   // An endless line first: dropped as it comes, without holding up the app.
                   "head -c 3000000 /dev/zero | tr '\\0' x; echo; echo '" + needs + "'; echo '" +
                       current + "'; exec sleep 30");
    Radar radar(folder, Language::english, true);
    radar.followHosts({"devbox", "far"}, ssh, "none", quickly);
    // One local session and one from each of the two hosts make three. Both hosts run the same
    // script and report the same "a.json", so the names must be kept apart by host. The host
    // states are printed on failure to show which of them is missing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return radar.overview().lines.size() == 3; }, patience))
        << radar.overview().lines.size() << " lines, hosts "
        << static_cast<int>(radar.remoteHosts()[0]->state()) << " "
        << static_cast<int>(radar.remoteHosts()[1]->state());
    const Overview& overview = radar.overview();
    // The local session is only working; the look comes from the remote ones that need the user.
    EXPECT_EQ(Look::needs, overview.look);
    // This machine first, then the hosts in order; the most urgent first within each.
    EXPECT_EQ((std::vector<HostHeading>{
                  {"This machine", 0}, {"devbox — connected", 1}, {"far — connected", 2}}),
              overview.headings);
    // An empty host stands for this machine. The number in each heading is the index of the first
    // line below it, which is why devbox is found at 1.
    EXPECT_EQ("", overview.lines[0].host);
    EXPECT_EQ("devbox", overview.lines[1].host);
    EXPECT_EQ("devbox/a.json", overview.lines[1].record);
    EXPECT_EQ("/srv/shop", overview.lines[1].path);
    // Another machine's records are only read.
    radar.dismiss("devbox/a.json");
    EXPECT_EQ(3u, radar.overview().lines.size());
    // A host no longer followed goes with its sessions.
    radar.followHosts({"devbox"}, ssh, "none", quickly);
    // Checked without waiting: the sessions of "far" go at once, and those of devbox, which is
    // still followed, must stay through the call.
    EXPECT_EQ(2u, radar.overview().lines.size());
    EXPECT_EQ(2u, radar.overview().headings.size());
}

TEST(RemoteNudge, NamesTheHost) {
    Session session{.id = "a", .project = "shop", .state = SessionState::needs};
    session.host = "devbox";
    EXPECT_EQ("shop on devbox needs you", nudgeFor(session, Language::english).title);
    EXPECT_EQ("devbox 上的 shop 需要你", nudgeFor(session, Language::chinese).title);
}

}  // namespace
}  // namespace morlune::tray_app
