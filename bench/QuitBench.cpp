// How long after a running app has exited the installer moves on: waiting on the process
// (pidfd) against checking every tenth of a second.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>

#include "steps/app/AppIdentity.h"
#include "steps/app/QuitRunningApp.h"
#include "platform/PassThroughSystem.h"
#include "platform/posix/PosixSystem.h"

namespace morlune {
namespace {

// A bundle of the app's identifier whose executable is the stand-in, in a folder of its own.
class StandInBundle {
  public:
    StandInBundle() {
        char name[] = "/tmp/morlune-quit-bench-XXXXXX";
        folder_ = ::mkdtemp(name);
        const fs::path contents = folder_ / "Morlune.app" / "Contents";
        fs::create_directories(contents / "MacOS");
        std::ofstream(contents / "Info.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
            << "<key>CFBundleIdentifier</key><string>" << appBundleIdentifier() << "</string>"
            << "<key>CFBundleExecutable</key><string>stand-in</string></dict></plist>\n";
        executable_ = contents / "MacOS" / "stand-in";
        fs::copy_file(STAND_IN_APP, executable_);
    }
    ~StandInBundle() { fs::remove_all(folder_); }
    const fs::path& folder() const { return folder_; }
    const fs::path& executable() const { return executable_; }

  private:
    fs::path folder_;
    fs::path executable_;
};

StandInBundle& bundle() {
    static StandInBundle made;
    return made;
}

PosixSystem& machine() {
    static PosixSystem posix;
    return posix;
}

// The real system, seeing only the stand-in, so that nothing else on the machine is quit.
class OnlyTheStandIn : public PassThroughSystem {
  public:
    OnlyTheStandIn() : PassThroughSystem(machine()) {}
    std::vector<RunningProgram> runningPrograms(const ProgramFilter& wanted) override {
        return PassThroughSystem::runningPrograms([&](const fs::path& executable) {
            return executable.string().starts_with(bundle().folder().string() + "/") &&
                   wanted(executable);
        });
    }
};

// As the installer was before it could wait on a process: it looks again every tenth of a
// second, whenever the app exits in between.
class Polling : public OnlyTheStandIn {
  public:
    bool waitForExit(const std::vector<RunningProgram>&,
                     std::chrono::milliseconds atMost) override {
        sleepFor(atMost);
        return false;
    }
};

// A running stand-in that exits `delay` milliseconds after SIGTERM and reports when it did.
class StandIn {
  public:
    explicit StandIn(int delay) {
        const std::string executable = bundle().executable().string();
        const std::string milliseconds = std::to_string(delay);
        int report[2];
        if (::pipe(report) != 0) std::abort();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(report[1], 3);
            ::execl(executable.c_str(), "stand-in", milliseconds.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(report[1]);
        report_ = report[0];
        char ready = 0;
        if (::read(report_, &ready, 1) != 1) std::abort();
    }
    ~StandIn() {
        ::close(report_);
        ::waitpid(pid_, nullptr, 0);
    }
    std::chrono::steady_clock::time_point exitedAt() const {
        std::int64_t nanoseconds = 0;
        if (::read(report_, &nanoseconds, sizeof nanoseconds) != sizeof nanoseconds) std::abort();
        return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(nanoseconds));
    }

  private:
    pid_t pid_ = 0;
    int report_ = -1;
};

// The time from the app's exit to quitRunningApp returning.
template <class Quitting>
void movingOnAfterExit(benchmark::State& state) {
    Quitting system;
    for (auto _ : state) {
        StandIn app(static_cast<int>(state.range(0)));
        quitRunningApp(system);
        const auto returned = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(returned - app.exitedAt()).count());
    }
}

// With no app running: what the scan alone costs.
void nothingRunning(benchmark::State& state) {
    OnlyTheStandIn system;
    for (auto _ : state) quitRunningApp(system);
}

BENCHMARK(movingOnAfterExit<OnlyTheStandIn>)
    ->Name("quit/pidfd")
    ->Arg(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(movingOnAfterExit<Polling>)
    ->Name("quit/polling")
    ->Arg(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(nothingRunning)->Name("quit/nothing-running")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morlune

BENCHMARK_MAIN();
