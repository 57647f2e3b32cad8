// The built installer killed with SIGKILL at many moments of an install over an older one:
// after every kill, the app is whole (the old one or the new one), every config file holds its
// old content or its new content, and the next run finishes the job.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/TempFolder.h"

namespace morlune::test {
namespace {

using Clock = std::chrono::steady_clock;

const fs::path installer = MORLUNE_INSTALLER;
// For a program at X/Contents/MacOS/morlune-installer this is
// X/Contents/MacOS/../Resources/Morlune.app. It is built from the constant above and must stay
// below it, since these initialise in order.
const fs::path payloadApp = installer.parent_path() / ".." / "Resources" / "Morlune.app";

// Returns as soon as the child has started, so the caller can kill it midway; waitFor then reaps
// it. Only standard output is discarded: errors still reach the test's own output.
pid_t startInstaller(const fs::path& root) {
    std::vector<std::string> environment{
        "MORLUNE_INSTALL_HEADLESS=1", "MORLUNE_INSTALL_ROOT=" + root.string(),
        "HOME=" + (root / "home").string(), "LANG=C.UTF-8", "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    // The pointers reach into the strings themselves, so the vector must not grow after this loop.
    for (auto& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string program = installer.string();
    char* argv[] = {program.data(), nullptr};
    pid_t pid = -1;
    // A failed posix_spawn leaves the pid unspecified, hence the reset to -1.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An older install with the user's own settings, hooks and extensions around it.
void layOutOldInstall(const fs::path& root) {
    // Clears whatever a killed run left behind, so that each kill starts from the same tree.
    fs::remove_all(root);
    fs::create_directories(root / "Applications");
    fs::copy(payloadApp, root / "Applications" / "Morlune.app", fs::copy_options::recursive);
    // One changed file and one extra file set the old app apart from the payload; a half-replaced
    // app then matches neither state.
    writeFile(root / "Applications" / "Morlune.app" / "Contents" / "MacOS" / "morlune", "old");
    writeFile(root / "Applications" / "Morlune.app" / "Contents" / "old-only", "old");
    writeFile(root / "home" / ".claude" / "settings.json",
              R"({"model": "opus", "hooks": {"Stop": [{"hooks": [{"command": "say done"}]}]}})");
    writeFile(root / "home" / ".claude" / "hooks" / "morlune-status.sh", "old script");
    writeFile(root / "home" / ".codex" / "hooks.json", R"({"hooks": {}, "x": 1})");
    writeFile(root / "home" / ".vscode" / "extensions" / "extensions.json",
              R"([{"identifier": {"id": "acme.tool"}}])");
}

// What the test checks: the app as a whole and each file the install rewrites.
struct State {
    std::map<std::string, std::string> app;
    // Keyed by the path below the root. A missing file is stored as "(none)", so absence compares
    // like any other content.
    std::map<std::string, std::string> files;
};

State stateOf(const fs::path& root) {
    State state{treeOf(root / "Applications" / "Morlune.app"), {}};
    // Three of these do not exist in the old install: the Claude recorder and both files in the
    // Codex hooks folder. For them "(none)" is the old state.
    for (const char* file :
         {"home/.claude/settings.json", "home/.claude/hooks/morlune-status.sh",
          "home/.claude/hooks/morlune-status-recorder", "home/.codex/hooks.json",
          "home/.codex/hooks/morlune-status.sh", "home/.codex/hooks/morlune-status-recorder",
          "home/.vscode/extensions/extensions.json"})
        state.files[file] = fs::exists(root / file) ? readFile(root / file) : "(none)";
    return state;
}

TEST(KilledInstall, LeavesEverythingOldOrNewAndTheNextRunFinishes) {
    TempFolder temp;
    const fs::path root = temp / "sandbox";
    layOutOldInstall(root);
    const State before = stateOf(root);
    const auto started = Clock::now();
    // This undisturbed run supplies both the new state to compare with and the time span over
    // which the kills are spread.
    ASSERT_EQ(0, waitFor(startInstaller(root)));
    const auto took = Clock::now() - started;
    const State after = stateOf(root);
    ASSERT_NE(before.app, after.app);

    constexpr int points = 24;
    for (int point = 0; point <= points; ++point) {
        // 25 kills, from at once to the full duration: if the install took 480 ms, point 3 strikes
        // after 60 ms.
        const auto delay = took * point / points;
        SCOPED_TRACE(
            "killed after " +
            std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(delay).count()) +
            " µs");
        layOutOldInstall(root);
        const pid_t pid = startInstaller(root);
        // Must stop the test here: kill with pid -1 would signal every process this user may
        // signal.
        ASSERT_GT(pid, 0);
        // Near the last points the installer may have ended already. Its pid stays reserved until
        // it is reaped, so the signal cannot hit a stranger.
        std::this_thread::sleep_for(delay);
        ::kill(pid, SIGKILL);
        // The tree may be read only once the process is gone. Its status does not matter, as both
        // a kill and a normal end are expected.
        waitFor(pid);

        const State killed = stateOf(root);
        EXPECT_TRUE(killed.app == before.app || killed.app == after.app)
            << "the app is neither the old one nor the new one";
        // Files are judged one by one, so some may be new while others are still old; the app
        // above is compared as one piece.
        for (const auto& [file, content] : killed.files)
            EXPECT_TRUE(content == before.files.at(file) || content == after.files.at(file))
                << file << ": " << content;

        // Runs on the tree as the kill left it, without laying it out again, and must end exactly
        // where the undisturbed run did.
        ASSERT_EQ(0, waitFor(startInstaller(root)));
        const State finished = stateOf(root);
        EXPECT_EQ(after.app, finished.app);
        EXPECT_EQ(after.files, finished.files);
    }
}

}  // namespace
}  // namespace morlune::test
