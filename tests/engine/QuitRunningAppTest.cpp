#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/InstallerCore.h"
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
            if (ignoresQuit) signal(SIGTERM, SIG_IGN);
            execl(executable.c_str(), "sleeper", "30", static_cast<char*>(nullptr));
            _exit(127);
        }
        // Wait until the process runs the bundle's executable, not the test's.
        for (int i = 0; i < 1000 && !started_; ++i) {
            started_ = runsExecutable(executable);
            if (!started_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~App() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }

    bool started() const { return started_; }
    bool alive() const { return !System::real().isTerminated(pid_); }
    // A signal takes a moment to land; a forced quit is not waited for by the engine.
    bool endsSoon() const {
        for (int i = 0; i < 100 && alive(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return !alive();
    }

  private:
    bool runsExecutable(const fs::path& executable) const {
        std::error_code error;
        return fs::read_symlink("/proc/" + std::to_string(pid_) + "/exe", error) == executable;
    }
    pid_t pid_;
    bool started_ = false;
};

class QuitRunningApp : public ::testing::Test {
  protected:
    InstallPaths paths() const { return {temp / "Applications", temp / "home", false}; }
    TempFolder temp;
    TestSystem system{temp.path()};
};

TEST_F(QuitRunningApp, QuitsMatchingCopiesAndLeavesNearMisses) {
    App own(temp.path(), InstallerCore::appBundleIdentifier(), false);
    App predecessor(temp.path(), "com.example.quillhaven", false);
    App hyphenated(temp.path(), "com.acme-2.morlune", false);
    App menu(temp.path(), "com.example.morlune.menu", false);
    App otherTop(temp.path(), "org.example.morlune", false);
    App capital(temp.path(), "com.example.Morlune", false);

    for (const App* app : {&own, &predecessor, &hyphenated, &menu, &otherTop, &capital})
        ASSERT_TRUE(app->started());

    InstallerCore core(paths(), system);
    const auto started = Clock::now();
    core.quitRunningApp();
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(2));
    EXPECT_TRUE(own.endsSoon());
    EXPECT_TRUE(predecessor.endsSoon());
    EXPECT_TRUE(hyphenated.endsSoon());
    EXPECT_TRUE(menu.alive());
    EXPECT_TRUE(otherTop.alive());
    EXPECT_TRUE(capital.alive());
}

TEST_F(QuitRunningApp, ForcesACopyThatIgnoresTheRequest) {
    App stubborn(temp.path(), "com.example.morlune", true);
    ASSERT_TRUE(stubborn.started());
    InstallerCore core(paths(), system);
    const auto started = Clock::now();
    core.quitRunningApp();
    const auto waited = Clock::now() - started;
    EXPECT_TRUE(stubborn.endsSoon());
    EXPECT_GE(waited, std::chrono::milliseconds(2900));
}

TEST_F(QuitRunningApp, ReturnsAtOnceWhenNothingRuns) {
    InstallerCore core(paths(), system);
    const auto started = Clock::now();
    core.quitRunningApp();
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(1));
}

}  // namespace
}  // namespace morlune::test
