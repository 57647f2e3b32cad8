/*
 * Starts real processes from small app bundles and checks which of them quitRunningApp() ends, and
 * how. App forks a copy of sleep and waits until it runs under the bundle's path; its destructor
 * kills and reaps it whatever the test found. One test uses the real clock, because processes need
 * real time to go; the others use FakeClockSystem, whose time moves only when the engine sleeps,
 * so the three-second wait can be measured without being waited for.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <numeric>
#include <thread>

#include "engine/AppIdentity.h"
#include "engine/QuitRunningApp.h"
#include "support/TempFolder.h"
#include "support/TestSystem.h"

namespace morlune::test {
namespace {

using Clock = std::chrono::steady_clock;

// A real application: a copy of `sleep` as the executable of a bundle with this identifier.
class App {
  public:
    App(const fs::path& folder, const std::string& identifier, bool ignoresQuit) {
        const fs::path bundle = folder / (identifier + ".app");
        makeBundle(bundle, identifier, "sleeper");
        const fs::path executable = bundle / "Contents" / "MacOS" / "sleeper";
        fs::copy_file("/bin/sleep", executable);
        pid_ = fork();
        if (pid_ == 0) {
            // An ignored signal stays ignored across exec, whereas a handler would be reset, so
            // sleep itself inherits the refusal.
            if (ignoresQuit) signal(SIGTERM, SIG_IGN);
            execl(executable.c_str(), "sleeper", "30", static_cast<char*>(nullptr));
            // Reached only if execl() fails; _exit() ends the child without running the exit
            // handlers it inherited from the test.
            _exit(127);
        }
        // Wait until the process runs the bundle's executable, not the test's.
        for (int i = 0; i < 1000 && !started_; ++i) {
            // Until its exec the child still shows the test's own executable. Up to 1000 tries, 5
            // ms apart, allow about five seconds; after that started() stays false.
            started_ = runsExecutable(executable);
            if (!started_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~App() {
        // SIGKILL cannot be ignored, so the waitpid() below returns even for a stubborn copy and
        // leaves no zombie.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }

    bool started() const { return started_; }
    bool alive() const { return !System::real().isTerminated(pid_); }
    // A signal takes a moment to land; a forced quit is not waited for by the engine.
    bool endsSoon() const {
        // Looks up to 100 times, 10 ms apart, so it gives up after about one second.
        for (int i = 0; i < 100 && alive(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return !alive();
    }

  private:
    bool runsExecutable(const fs::path& executable) const {
        std::error_code error;
        // If the link cannot be read, the error overload returns an empty path instead of
        // throwing, which simply compares unequal.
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
    void sleepFor(std::chrono::milliseconds duration) override {
        // Each wait is recorded as well as added to the clock, so a test can check its length and
        // not just the sum.
        sleeps.push_back(duration);
        now_ += duration;
    }
    std::chrono::milliseconds slept() const {
        return std::accumulate(sleeps.begin(), sleeps.end(), std::chrono::milliseconds(0));
    }
    std::vector<std::chrono::milliseconds> sleeps;

  private:
    // Starts at the clock's epoch; that does no harm as long as only differences between times are
    // used.
    std::chrono::steady_clock::time_point now_;
};

class QuitRunningApp : public ::testing::Test {
  protected:
    TempFolder temp;
    FakeClockSystem system{temp.path()};
};

TEST_F(QuitRunningApp, QuitsMatchingCopiesAndLeavesNearMisses) {
    // The first three must be quit. The others are spared for one difference each: a further part
    // at the end, another top part, and a capital letter.
    App own(temp.path(), appBundleIdentifier(), false);
    App predecessor(temp.path(), "com.example.quillhaven", false);
    App hyphenated(temp.path(), "com.acme-2.morlune", false);
    App menu(temp.path(), "com.example.morlune.menu", false);
    App otherTop(temp.path(), "org.example.morlune", false);
    App capital(temp.path(), "com.example.Morlune", false);

    for (const App* app : {&own, &predecessor, &hyphenated, &menu, &otherTop, &capital})
        ASSERT_TRUE(app->started());

    // On the real clock: the copies take real time to go.
    TestSystem realClock(temp.path());
    const auto started = Clock::now();
    quitRunningApp(realClock);
    // Two seconds is less than the three after which force is used, so the copies must have gone
    // at the first request.
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(2));
    EXPECT_TRUE(own.endsSoon());
    EXPECT_TRUE(predecessor.endsSoon());
    EXPECT_TRUE(hyphenated.endsSoon());
    EXPECT_TRUE(menu.alive());
    EXPECT_TRUE(otherTop.alive());
    EXPECT_TRUE(capital.alive());
}

TEST_F(QuitRunningApp, ForcesACopyThatIgnoresTheRequestAfterThreeSeconds) {
    App stubborn(temp.path(), "com.example.morlune", true);
    ASSERT_TRUE(stubborn.started());
    quitRunningApp(system);
    EXPECT_TRUE(stubborn.endsSoon());
    // Thirty sleeps of 100 ms make up the 3000 ms before force is used.
    EXPECT_EQ(std::chrono::milliseconds(3000), system.slept());
    for (const auto sleep : system.sleeps) EXPECT_EQ(std::chrono::milliseconds(100), sleep);
}

TEST_F(QuitRunningApp, ReturnsAtOnceWhenNothingRuns) {
    quitRunningApp(system);
    // Not even one sleep: with no copy found there is nothing to wait for.
    EXPECT_TRUE(system.sleeps.empty());
}

}  // namespace
}  // namespace morlune::test
