#include <gtest/gtest.h>
#include <linux/sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <numeric>

#include "steps/app/AppIdentity.h"
#include "steps/app/QuitRunningApp.h"
#include "support/Eventually.h"
#include "support/RealSystem.h"
#include "support/TempFolder.h"
#include "support/TestSystem.h"

namespace morlune::test {
namespace {

using Clock = std::chrono::steady_clock;

// How a stand-in app answers a request to quit.
enum class OnQuit { exit, ignore, exitAfterAMoment };

// A real application: a copy of `sleep` (or of `sh`, to linger before exiting) as the
// executable of a bundle with this identifier.
class App {
  public:
    App(const fs::path& folder, const std::string& identifier, OnQuit onQuit) {
        const fs::path bundle = folder / (identifier + ".app");
        makeBundle(bundle, identifier, "standin");
        const fs::path executable = bundle / "Contents" / "MacOS" / "standin";
        const bool lingers = onQuit == OnQuit::exitAfterAMoment;
        fs::copy_file(lingers ? "/bin/sh" : "/bin/sleep", executable);
        // A lingering app says when its trap is set and its child runs `sleep`: a request to
        // quit before that would end it at once, or reach the child while it is still a copy of
        // the shell, whose trap `sleep` then drops, so that it outlives the test.
        const fs::path ready = bundle / "ready";
        pid_ = fork();
        if (pid_ == 0) {
            // A group of its own, so that the test can end the app with everything it started.
            setpgid(0, 0);
            if (onQuit == OnQuit::ignore) signal(SIGTERM, SIG_IGN);
            if (lingers)
                execl(executable.c_str(), "standin", "-c",
                      "trap 'kill $!; sleep 0.03; exit 0' TERM; sleep 30 &"
                      " until read -r name < /proc/$!/comm && [ \"$name\" = sleep ]; do :; done;"
                      " : > \"$1\"; wait",
                      "standin", ready.c_str(), static_cast<char*>(nullptr));
            else
                execl(executable.c_str(), "standin", "30", static_cast<char*>(nullptr));
            _exit(127);
        }
        setpgid(pid_, pid_);
        // Wait until the process runs the bundle's executable, not the test's.
        started_ = eventually(
            [&] { return runsExecutable(executable) && (!lingers || fs::exists(ready)); });
    }
    ~App() {
        kill(-pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }

    bool started() const { return started_; }
    pid_t pid() const { return pid_; }
    bool alive() const {
        RunningProgram byId;
        byId.pid = pid_;
        return !test::realSystem().isTerminated(byId);
    }
    // A signal takes a moment to land; a forced quit is not waited for by the engine.
    bool endsSoon() const {
        return eventually([this] { return !alive(); }, std::chrono::seconds(1));
    }

  private:
    bool runsExecutable(const fs::path& executable) const {
        std::error_code error;
        return fs::read_symlink("/proc/" + std::to_string(pid_) + "/exe", error) == executable;
    }
    pid_t pid_;
    bool started_ = false;
};

// Time that passes only when the engine sleeps, so that waits are measured without waiting.
class FakeClockSystem : public TestSystem {
  public:
    using TestSystem::TestSystem;
    std::chrono::steady_clock::time_point steadyNow() override { return now_; }
    bool waitForExit(const std::vector<RunningProgram>&,
                     std::chrono::milliseconds atMost) override {
        sleeps.push_back(atMost);
        now_ += atMost;
        return false;
    }
    std::chrono::milliseconds slept() const {
        return std::accumulate(sleeps.begin(), sleeps.end(), std::chrono::milliseconds(0));
    }
    std::vector<std::chrono::milliseconds> sleeps;

  private:
    std::chrono::steady_clock::time_point now_;
};

class QuitRunningApp : public ::testing::Test {
  protected:
    TempFolder temp;
    FakeClockSystem system{temp.path()};
};

TEST_F(QuitRunningApp, QuitsMatchingCopiesAndLeavesNearMisses) {
    App own(temp.path(), appBundleIdentifier(), OnQuit::exit);
    App predecessor(temp.path(), "com.example.quillhaven", OnQuit::exit);
    App hyphenated(temp.path(), "com.acme-2.morlune", OnQuit::exit);
    App menu(temp.path(), "com.example.morlune.menu", OnQuit::exit);
    App otherTop(temp.path(), "org.example.morlune", OnQuit::exit);
    App capital(temp.path(), "com.example.Morlune", OnQuit::exit);

    for (const App* app : {&own, &predecessor, &hyphenated, &menu, &otherTop, &capital})
        ASSERT_TRUE(app->started());

    // On the real clock: the copies take real time to go.
    TestSystem realClock(temp.path());
    const auto started = Clock::now();
    quitRunningApp(realClock);
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(2));
    EXPECT_TRUE(own.endsSoon());
    EXPECT_TRUE(predecessor.endsSoon());
    EXPECT_TRUE(hyphenated.endsSoon());
    EXPECT_TRUE(menu.alive());
    EXPECT_TRUE(otherTop.alive());
    EXPECT_TRUE(capital.alive());
}

TEST_F(QuitRunningApp, ForcesACopyThatIgnoresTheRequestAfterThreeSeconds) {
    App stubborn(temp.path(), "com.example.morlune", OnQuit::ignore);
    ASSERT_TRUE(stubborn.started());
    quitRunningApp(system);
    EXPECT_TRUE(stubborn.endsSoon());
    EXPECT_EQ(std::chrono::milliseconds(3000), system.slept());
    for (const auto sleep : system.sleeps) EXPECT_GE(std::chrono::milliseconds(100), sleep);
}

// The installer as the app's update runs it: started by one of the copies.
class StartedBy : public TestSystem {
  public:
    StartedBy(const fs::path& root, pid_t parent) : TestSystem(root), parent_(parent) {}
    pid_t parentProcess() override { return parent_; }

  private:
    pid_t parent_;
};

TEST_F(QuitRunningApp, LeavesTheCopyThatStartedTheInstallerAndQuitsTheOthers) {
    App starter(temp.path(), appBundleIdentifier(), OnQuit::exit);
    App other(temp.path(), "com.example.quillhaven", OnQuit::exit);
    ASSERT_TRUE(starter.started());
    ASSERT_TRUE(other.started());
    StartedBy startedByApp(temp.path(), starter.pid());
    EXPECT_TRUE(isAppRunning(startedByApp));
    quitRunningApp(startedByApp);
    EXPECT_TRUE(other.endsSoon());
    EXPECT_TRUE(starter.alive());
    EXPECT_FALSE(isAppRunning(startedByApp));
}

// The real system, noting how each wait between two checks ended.
class WaitRecorder : public TestSystem {
  public:
    using TestSystem::TestSystem;
    bool waitForExit(const std::vector<RunningProgram>& processes,
                     std::chrono::milliseconds atMost) override {
        endedByExit.push_back(TestSystem::waitForExit(processes, atMost));
        return endedByExit.back();
    }
    std::vector<bool> endedByExit;
};

TEST_F(QuitRunningApp, SeesAnExitWithoutWaitingOutTheCheck) {
    App lingering(temp.path(), "com.example.morlune", OnQuit::exitAfterAMoment);
    ASSERT_TRUE(lingering.started());
    WaitRecorder recorder(temp.path());
    quitRunningApp(recorder);
    EXPECT_FALSE(lingering.alive());
    // The app was still there at the first check; the wait that followed ended with its exit.
    ASSERT_FALSE(recorder.endedByExit.empty());
    EXPECT_TRUE(recorder.endedByExit.back());
}

// Starts a stranger (plain `sleep`, in no bundle) under the id of a process that has just been
// reaped, as the system may do at any time; none when the kernel refuses to choose the id.
std::optional<pid_t> startStrangerAs(pid_t pid) {
    clone_args args{};
    args.exit_signal = SIGCHLD;
    args.set_tid = reinterpret_cast<std::uintptr_t>(&pid);
    args.set_tid_size = 1;
    const long started = syscall(SYS_clone3, &args, sizeof args);
    if (started == 0) {
        execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (started < 0) return std::nullopt;
    return static_cast<pid_t>(started);
}

// Between the scan and the request to quit, the app exits and its id goes to another program.
class IdReusedAfterScan : public TestSystem {
  public:
    IdReusedAfterScan(const fs::path& root, pid_t app) : TestSystem(root), app_(app) {}
    std::vector<RunningProgram> runningPrograms(const ProgramFilter& wanted) override {
        auto programs = TestSystem::runningPrograms(wanted);
        if (!stranger && !programs.empty()) {
            kill(app_, SIGKILL);
            waitpid(app_, nullptr, 0);
            stranger = startStrangerAs(app_).value_or(-1);
        }
        return programs;
    }
    std::optional<pid_t> stranger;

  private:
    pid_t app_;
};

TEST_F(QuitRunningApp, NeverSignalsAProcessThatTookOverTheIdOfTheApp) {
    App own(temp.path(), appBundleIdentifier(), OnQuit::ignore);
    ASSERT_TRUE(own.started());
    IdReusedAfterScan reused(temp.path(), own.pid());
    quitRunningApp(reused);
    ASSERT_TRUE(reused.stranger);
    if (*reused.stranger < 0) GTEST_SKIP() << "the kernel does not let a test choose a pid";
    ASSERT_EQ(own.pid(), *reused.stranger);
    // A process ends with the first signal that ends it, however long it takes to land: one
    // sent now is what ends the stranger unless the engine signalled it before.
    kill(*reused.stranger, SIGUSR1);
    int status = 0;
    ASSERT_EQ(*reused.stranger, waitpid(*reused.stranger, &status, 0));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGUSR1) << "the stranger was signalled";
}

TEST_F(QuitRunningApp, ReturnsAtOnceWhenNothingRuns) {
    quitRunningApp(system);
    EXPECT_TRUE(system.sleeps.empty());
}

}  // namespace
}  // namespace morlune::test
