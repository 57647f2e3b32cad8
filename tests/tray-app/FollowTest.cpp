// The recorder's follow mode against a real state folder: the records there, then each change,
// skipping what the app would skip, and gone as soon as its reader is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "Programs.h"
#include "contract/StateFolder.h"
#include "support/TempFolder.h"

namespace morlune::tray_app {
namespace {

using nlohmann::json;
using test::TempFolder;
namespace fs = std::filesystem;

std::string recordOf(const std::string& session, const std::string& state) {
    return R"({"session_id":")" + session + R"(","state":")" + state + R"(","cwd":"/p"})" + "\n";
}

// A record put in place as the hook does: written beside, then renamed over.
void putRecord(const fs::path& folder, const std::string& name, const std::string& text) {
    test::writeFile(folder / ("." + name + ".tmp"), text);
    fs::rename(folder / ("." + name + ".tmp"), folder / name);
}

class FollowTest : public ::testing::Test {
  protected:
    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override {
        if (output >= 0) ::close(output);
        if (pid > 0) exitStatus(pid, 5);
    }

    void start() {
        int pipeEnds[2];
        // The reading end stays here alone: the follow mode must see it close.
        ASSERT_EQ(0, ::pipe2(pipeEnds, O_CLOEXEC));
        int input = -1;
        pid = startProgramWithInput({MORLUNE_STATUS_RECORDER, "--follow"},
                                    {"HOME=" + temp.path().string()}, input, pipeEnds[1]);
        ::close(pipeEnds[1]);
        ::close(input);
        output = pipeEnds[0];
        ASSERT_GT(pid, 0);
    }

    // The next line the follow mode writes, parsed; null when none comes within a while.
    json nextLine() {
        for (;;) {
            if (const size_t end = buffered.find('\n'); end != std::string::npos) {
                const std::string line = buffered.substr(0, end);
                buffered.erase(0, end + 1);
                return json::parse(line);
            }
            pollfd wait{output, POLLIN, 0};
            char chunk[4096];
            const ssize_t got =
                ::poll(&wait, 1, 10'000) == 1 ? ::read(output, chunk, sizeof chunk) : 0;
            if (got <= 0) return nullptr;
            buffered.append(chunk, static_cast<size_t>(got));
        }
    }

    TempFolder temp;
    fs::path folder = state::folderIn(temp.path());
    pid_t pid = -1;
    int output = -1;
    std::string buffered;
};

TEST_F(FollowTest, TellsTheRecordsThenEachChangeAndSkipsWhatIsNoSession) {
    putRecord(folder, "a.json", recordOf("a", "working"));
    // What the app skips, the follow mode skips.
    test::writeFile(folder / "not-json.json", "{\"session_id\":");
    test::writeFile(folder / "array.json", "[1,2]");
    test::writeFile(folder / "latin1.json", "{\"cwd\":\"caf\xe9\"}");
    test::writeFile(folder / "huge.json", "{\"cwd\":\"" + std::string(70 * 1024, 'x') + "\"}");
    test::writeFile(folder / ".hidden.json", recordOf("h", "working"));
    test::writeFile(temp / "elsewhere.json", recordOf("l", "working"));
    fs::create_symlink(temp / "elsewhere.json", folder / "link.json");
    ASSERT_EQ(0, ::mkfifo((folder / "fifo.json").c_str(), 0600));
    fs::create_directory(folder / "folder.json");
    start();

    const json first = nextLine();
    EXPECT_EQ((json{{"v", 1},
                    {"kind", "record"},
                    {"name", "a.json"},
                    {"record", json::parse(recordOf("a", "working"))}}),
              first);
    EXPECT_EQ((json{{"v", 1}, {"kind", "current"}}), nextLine());

    putRecord(folder, "b.json", recordOf("b", "needs"));
    EXPECT_EQ("b.json", nextLine()["name"]);
    // The same record written again says nothing new; the next change is the next line.
    putRecord(folder, "a.json", recordOf("a", "working"));
    putRecord(folder, "a.json", recordOf("a", "done"));
    EXPECT_EQ("done", nextLine()["record"]["state"]);
    // Broken in place: as good as gone.
    test::writeFile(folder / "b.json", "not json");
    EXPECT_EQ((json{{"v", 1}, {"kind", "removed"}, {"name", "b.json"}}), nextLine());
    fs::remove(folder / "a.json");
    EXPECT_EQ((json{{"v", 1}, {"kind", "removed"}, {"name", "a.json"}}), nextLine());
    // A control character the record escapes stays escaped: one line each.
    putRecord(folder, "c.json", R"({"cwd":"/p\nq","prompt":"\u001b[31m"})");
    const json third = nextLine();
    EXPECT_EQ("/p\nq", third["record"]["cwd"]);
    EXPECT_EQ("\x1b[31m", third["record"]["prompt"]);
}

TEST_F(FollowTest, EndsOnceItsReaderIsGoneEvenWhenNothingChanges) {
    start();
    EXPECT_EQ("current", nextLine()["kind"]);
    ::close(output);
    output = -1;
    EXPECT_EQ(0, exitStatus(pid, 10));
    pid = -1;
}

TEST_F(FollowTest, RefusesAHomeThatIsNotAnAbsolutePath) {
    const Finished run = runProgram({MORLUNE_STATUS_RECORDER, "--follow"}, {"HOME=relative"});
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("", run.output);
    EXPECT_NE(std::string::npos, run.errors.find("~/.claude/morlune")) << run.errors;
}

TEST_F(FollowTest, EndsWhenTheFolderGoes) {
    start();
    EXPECT_EQ("current", nextLine()["kind"]);
    fs::rename(folder, temp / "moved");
    EXPECT_EQ(1, exitStatus(pid, 10));
    pid = -1;
}

}  // namespace
}  // namespace morlune::tray_app
