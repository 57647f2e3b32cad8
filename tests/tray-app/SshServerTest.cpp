// The radar following a machine for real: Debian's OpenSSH server on 127.0.0.1, with its own host
// key and configuration, lets an ordinary user in by key; the status hook installed in that
// user's home records sessions there, and the radar sees them under the host. The server killed,
// the host shows as unreachable; started again, it comes back by itself.
#include <dirent.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QTest>
#include <fstream>

#include "Programs.h"
#include "Radar.h"
#include "RadarTest.h"
#include "support/OrdinaryUser.h"
#include "support/TempFolder.h"

namespace morlune::tray_app {
namespace {

namespace fs = std::filesystem;

// Every process below `root` (by its parent), deepest last.
std::vector<pid_t> treeOf(pid_t root) {
    std::vector<std::pair<pid_t, pid_t>> parents;
    if (DIR* proc = ::opendir("/proc")) {
        while (const dirent* entry = ::readdir(proc)) {
            std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
            std::string line;
            if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) continue;
            pid_t parent = 0;
            char state = 0;
            std::sscanf(line.c_str() + line.rfind(')') + 1, " %c %d", &state, &parent);
            parents.push_back({std::atoi(entry->d_name), parent});
        }
        ::closedir(proc);
    }
    std::vector<pid_t> tree{root};
    for (size_t i = 0; i < tree.size(); ++i)
        for (const auto& [pid, parent] : parents)
            if (parent == tree[i]) tree.push_back(pid);
    return tree;
}

int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

bool accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool open = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return open;
}

void run(const std::string& command) {
    ASSERT_EQ(0, std::system(command.c_str())) << command;
}

class SshServerTest : public RadarTest {
  protected:
    void SetUp() override {
        MORLUNE_REQUIRES_ORDINARY_USER();
        if (!fs::exists("/usr/sbin/sshd")) GTEST_SKIP() << "no sshd (openssh-server)";
        user = *test::ordinaryUser();
        char pattern[] = "/tmp/morlune-sshd-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(pattern));
        place = pattern;
        fs::permissions(place, fs::perms::owner_all | fs::perms::others_exec);
        home = place / "home";
        // The user logs in with a shell, and an account that is not locked (by key only: "*"
        // matches no password); the one made for the tests has neither.
        shell = fieldOf("/etc/passwd", 6);
        password = fieldOf("/etc/shadow", 1);
        run("usermod --shell /bin/sh --password '*' morlune-test");
        fs::create_directories(home / ".claude" / "hooks");
        const fs::path hooks = fs::path(MORLUNE_STATUS_HOOK).parent_path();
        for (const char* file : {"morlune-status.sh", "morlune-status-recorder"})
            fs::copy_file(hooks / file, home / ".claude" / "hooks" / file);
        fs::create_directories(place / "bare-home");
        makeHostileHome();
        for (const fs::path& each : {home, place / "bare-home", place / "hostile-home"})
            run("chown -R " + std::to_string(user.uid) + ":" + std::to_string(user.gid) + " " +
                each.string());
        for (const char* key : {"host", "client", "stranger", "bare", "hostile"})
            run("ssh-keygen -q -t ed25519 -N '' -f " + (place / key).string());
        port = freePort();
        // The same user with a home for each key: the hook's, one without it, and one whose
        // recorder is a hostile stand-in.
        test::writeFile(place / "authorized_keys",
                        authorizedKey("client", home) + authorizedKey("bare", place / "bare-home") +
                            authorizedKey("hostile", place / "hostile-home"));
        test::writeFile(place / "sshd_config",
                        "ListenAddress 127.0.0.1\nPort " + std::to_string(port) + "\nHostKey " +
                            (place / "host").string() + "\nAuthorizedKeysFile " +
                            (place / "authorized_keys").string() +
                            "\nPermitUserEnvironment yes\nStrictModes no\nUsePAM no\n"
                            "PasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                            "AllowUsers morlune-test\nPidFile none\n");
        const std::string hostKey = test::readFile(place / "host.pub");
        test::writeFile(place / "known_hosts",
                        "[127.0.0.1]:" + std::to_string(port) + " " + hostKey);
        std::string config;
        for (const auto& [alias, key] : {std::pair{"devbox", "client"},
                                         {"stranger", "stranger"},
                                         {"bare", "bare"},
                                         {"hostile", "hostile"}})
            config += std::string("Host ") + alias + "\n  HostName 127.0.0.1\n  Port " +
                      std::to_string(port) + "\n  User morlune-test\n  IdentityFile " +
                      (place / key).string() + "\n  IdentitiesOnly yes\n  UserKnownHostsFile " +
                      (place / "known_hosts").string() + "\n  StrictHostKeyChecking yes\n";
        test::writeFile(place / "ssh_config", config);
        // The app runs ssh as it is, with the test's configuration instead of root's own.
        test::writeFile(place / "ssh",
                        "#!/bin/sh\nexec ssh -F " + (place / "ssh_config").string() + " \"$@\"\n");
        fs::permissions(place / "ssh", fs::perms::owner_all);
        fs::create_directories("/run/sshd");
        startServer();
    }

    void TearDown() override {
        stopServer();
        if (!shell.empty())
            run("usermod --shell '" + shell + "' --password '" + password + "' morlune-test");
        if (!place.empty()) fs::remove_all(place);
    }

    std::string authorizedKey(const char* key, const fs::path& keyHome) const {
        return "environment=\"HOME=" + keyHome.string() + "\" " +
               test::readFile(place / (std::string(key) + ".pub"));
    }

    // A home whose recorder answers with everything a stream should not hold: a line that is no
    // JSON, a record's name that is not UTF-8, a record full of control characters with a line
    // break in its folder, a line of 3 MB; then one sound record and the "current" line; then
    // bytes without end and never a line break.
    void makeHostileHome() const {
        const fs::path recorder = place / "hostile-home/.claude/hooks/morlune-status-recorder";
        test::writeFile(
            recorder,
            "#!/bin/sh\n"
            "printf 'not json\\n{\"v\":1,\"kind\":\"record\",\"name\":\"\\377.json\","
            "\"record\":{\"session_id\":\"x\",\"state\":\"needs\"}}\\n'\n"
            "printf '%s\\n' '{\"v\":1,\"kind\":\"record\",\"name\":\"ctl.json\",\"record\":{"
            "\"session_id\":\"ctl\",\"state\":\"needs\",\"cwd\":\"/srv/\\u001b[2Jx\\nrm -rf ~\","
            "\"prompt\":\"\\u0007\\u009b31m\\u202eevil\",\"message\":\"\\u001b]0;title\\u0007\"}}'"
            "\n"
            "head -c 3000000 /dev/zero | tr '\\0' x; echo\n"
            "printf '%s\\n' '{\"v\":1,\"kind\":\"record\",\"name\":\"ok.json\",\"record\":{"
            "\"session_id\":\"ok\",\"state\":\"working\",\"cwd\":\"/srv/shop\"}}'\n"
            "printf '%s\\n' '{\"v\":1,\"kind\":\"current\"}'\n"
            "while head -c 1000000 /dev/zero | tr '\\0' x; do :; done\n");
        fs::permissions(recorder, fs::perms::owner_all);
    }

    // The field `index` of the user's line in `file` (/etc/passwd, /etc/shadow).
    static std::string fieldOf(const char* file, size_t index) {
        std::ifstream lines(file);
        for (std::string line; std::getline(lines, line);) {
            if (!line.starts_with("morlune-test:")) continue;
            for (size_t i = 0; i < index; ++i) line.erase(0, line.find(':') + 1);
            return line.substr(0, line.find(':'));
        }
        return "";
    }

    void startServer() {
        int input = -1;
        server = startProgramWithInput(
            {"/usr/sbin/sshd", "-D", "-e", "-f", (place / "sshd_config").string()},
            {"PATH=/usr/sbin:/usr/bin:/bin"}, input);
        ::close(input);
        ASSERT_GT(server, 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return accepts(port); }, patience));
    }

    // The server and every connection it serves, dead at once.
    void stopServer() {
        if (server <= 0) return;
        for (const pid_t pid : treeOf(server)) ::kill(pid, SIGKILL);
        exitStatus(server, 5);
        server = -1;
    }

    // Records a session in the user's home, with the hook, as an agent there runs it.
    void recordThere(const std::string& session, const std::string& state) {
        const std::vector<std::string> hook{(home / ".claude/hooks/morlune-status.sh").string(),
                                            state};
        EXPECT_EQ(0, exitStatus(startProgram(
                         user.running(hook), {"HOME=" + home.string(), "PATH=/usr/bin:/bin"},
                         R"({"session_id":")" + session +
                             R"(","hook_event_name":"Notification","cwd":"/srv/shop"})")));
    }

    test::OrdinaryUser user{};
    fs::path place, home;
    std::string shell, password;
    int port = 0;
    pid_t server = -1;
};

// How long a host may take to be seen unreachable once its server is dead: the connection
// breaks at once, the rest is room for a busy machine.
constexpr int unreachableWithin = 20'000;

TEST_F(SshServerTest, FollowsAHostThroughItsServerGoingAndComing) {
    recordThere("s1", "needs");
    test::TempFolder local;
    Radar radar(local / "morlune", Language::english, true);
    const Backoff quickly{.first = 200, .longest = 1000, .rare = 60'000};
    radar.followHosts({"devbox", "stranger"}, QString::fromStdString((place / "ssh").string()),
                      QString::fromStdString((place / "mux-%C").string()), quickly);
    const auto stateOf = [&](size_t host) { return radar.remoteHosts()[host]->state(); };

    ASSERT_TRUE(QTest::qWaitFor([&] { return stateOf(0) == HostState::connected; }, patience));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return stateOf(1) == HostState::authenticationNeeded; }, patience));
    ASSERT_TRUE(QTest::qWaitFor([&] { return radar.overview().lines.size() == 1; }, patience));
    EXPECT_EQ("devbox", radar.overview().lines[0].host);
    EXPECT_EQ("shop · Claude Code · session s1 — needs you · just now",
              radar.overview().lines[0].text);
    EXPECT_EQ(Look::needs, radar.overview().look);

    recordThere("s2", "working");
    EXPECT_TRUE(QTest::qWaitFor([&] { return radar.overview().lines.size() == 2; }, patience));

    stopServer();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return stateOf(0) == HostState::unreachable; }, unreachableWithin));
    EXPECT_EQ(2u, radar.overview().lines.size());

    startServer();
    recordThere("s1", "done");
    EXPECT_TRUE(QTest::qWaitFor([&] { return stateOf(0) == HostState::connected; }, patience));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return radar.overview().lines.size() == 2 && radar.overview().look == Look::working;
        },
        patience));
}

// A machine reached but without the hook, and one whose recorder is hostile: the first is told
// as such, the second's sound records shown and the rest dropped or made harmless, while its
// endless stream holds up nothing of the app.
TEST_F(SshServerTest, AHostWithoutTheHookAndAHostileOne) {
    test::TempFolder local;
    Radar radar(local / "morlune", Language::english, true);
    radar.followHosts({"bare", "hostile"}, QString::fromStdString((place / "ssh").string()), "none",
                      {.first = 200, .longest = 1000, .rare = 60'000});
    const auto stateOf = [&](size_t host) { return radar.remoteHosts()[host]->state(); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return stateOf(0) == HostState::hookMissing; }, patience));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stateOf(1) == HostState::connected; }, patience));
    ASSERT_TRUE(QTest::qWaitFor([&] { return radar.overview().lines.size() == 2; }, patience));
    std::vector<std::string> records;
    for (const SessionLine& line : radar.overview().lines) {
        records.push_back(line.record);
        for (const std::string& text : {line.text, line.accessibleName, line.prompt})
            for (const char c : text) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << text;
        EXPECT_EQ(std::string::npos, line.text.find("\u202e")) << line.text;
    }
    std::sort(records.begin(), records.end());
    EXPECT_EQ((std::vector<std::string>{"hostile/ctl.json", "hostile/ok.json"}), records);

    // The stream goes on without end; this machine's sessions still show as they come.
    recordSession(local / "morlune", "here", "working", "/src/web");
    EXPECT_TRUE(QTest::qWaitFor([&] { return radar.overview().lines.size() == 3; }, patience));
    EXPECT_EQ(HostState::connected, stateOf(1));
}

}  // namespace
}  // namespace morlune::tray_app
