#include "RuntimeFolder.h"
#include "SingleInstance.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <optional>

#include <QTest>

#include "Programs.h"
#include "RadarTest.h"
#include "support/Eventually.h"
#include "support/RequiresRoot.h"
#include "support/TempFolder.h"

namespace morlune::tray_app {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

QString qt(const fs::path& path) {
    return QString::fromStdString(path.string());
}

TEST(SingleInstance, TheFirstClaimHoldsUntilItIsGone) {
    TempFolder runtime;
    // The runtime folder may not be there yet.
    const auto folder = runtime / "run";
    {
        SingleInstance first(qt(folder));
        ASSERT_TRUE(first.claim());
        SingleInstance second(qt(folder));
        EXPECT_FALSE(second.claim());
    }
    SingleInstance later(qt(folder));
    EXPECT_TRUE(later.claim());
}

// An app that has run for an hour still keeps the next one out.
TEST(SingleInstance, AnOldLockOfALiveAppStillHolds) {
    TempFolder runtime;
    SingleInstance first(qt(runtime.path()));
    ASSERT_TRUE(first.claim());
    const timespec hourAgo{time(nullptr) - 3600, 0};
    const timespec times[2] = {hourAgo, hourAgo};
    ASSERT_EQ(0, utimensat(AT_FDCWD, (runtime / "morlune.lock").c_str(), times, 0));
    SingleInstance second(qt(runtime.path()));
    EXPECT_FALSE(second.claim());
}

using SingleInstanceForward = RadarTest;

TEST_F(SingleInstanceForward, ALaterStartAsksTheRunningOneToComeForward) {
    TempFolder runtime;
    SingleInstance first(qt(runtime.path()));
    ASSERT_TRUE(first.claim());
    SingleInstance later(qt(runtime.path()));
    EXPECT_FALSE(later.askToComeForward()) << "nobody listens yet";

    int asked = 0;
    QObject::connect(&first, &SingleInstance::cameForward, [&] { ++asked; });
    first.listen();
    ASSERT_FALSE(later.claim());
    EXPECT_TRUE(later.askToComeForward());
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked == 1; }, 5000));
}

// An app handing over to its updated copy: the copy it starts is the one instance, not a later
// start that is sent back to the app on its way out.
TEST_F(SingleInstanceForward, AReleasedInstanceLetsTheNextOneClaimAndListen) {
    TempFolder runtime;
    SingleInstance old(qt(runtime.path()));
    ASSERT_TRUE(old.claim());
    old.listen();
    old.release();
    SingleInstance updated(qt(runtime.path()));
    EXPECT_FALSE(updated.askToComeForward());
    ASSERT_TRUE(updated.claim());
    int asked = 0;
    QObject::connect(&updated, &SingleInstance::cameForward, [&] { ++asked; });
    updated.listen();
    EXPECT_TRUE(SingleInstance(qt(runtime.path())).askToComeForward());
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked == 1; }, 5000));
}

// The app as it is launched: a second launch beside a running one exits 0 at once and leaves
// the first running; an app that was killed does not keep the next one out.
TEST(SingleInstance, ASecondLaunchExitsQuietlyAndAKilledOneLeavesNoLock) {
    TempFolder temp;
    const auto runtime = temp / "run";
    fs::create_directories(temp / "home");
    const std::vector<std::string> environment = {
        "HOME=" + (temp / "home").string(), "XDG_RUNTIME_DIR=" + runtime.string(),
        "QT_QPA_PLATFORM=offscreen", "PATH=/usr/bin:/bin"};

    const pid_t first = startProgram({MORLUNE_APP}, environment);
    ASSERT_GT(first, 0);
    ASSERT_TRUE(test::eventually([&] { return fs::exists(runtime / "morlune.lock"); }));

    EXPECT_EQ(0, exitStatus(startProgram({MORLUNE_APP}, environment)));
    EXPECT_TRUE(running(first));

    kill(first, SIGKILL);
    EXPECT_EQ(-1, exitStatus(first));
    SingleInstance next(qt(runtime));
    EXPECT_TRUE(next.claim());
}

// The environment variable `name` set to `value` (unset for none) while this lives.
class Variable {
  public:
    Variable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* was = ::getenv(name)) was_ = was;
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    ~Variable() { was_ ? ::setenv(name_, was_->c_str(), 1) : ::unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> was_;
};

// Where the lock and the socket live, whoever prepared the places first: never a folder another
// user made or can write into, who could then take the lock (and make the app leave at once,
// taking theirs for a running copy) or remove it.
TEST(SingleInstance, TheLockLivesOnlyWhereTheUserAloneCanWrite) {
    const uid_t other = 65534;
    const auto prepared = [](const fs::path& folder, uid_t owner, fs::perms mode) {
        fs::create_directories(folder);
        ASSERT_EQ(0, ::chown(folder.c_str(), owner, owner));
        fs::permissions(folder, mode);
    };
    const struct Case {
        const char* name;
        // Prepares the runtime folder `run` and the temporary folder `tmp`; whether
        // XDG_RUNTIME_DIR names `run`.
        std::function<void(const fs::path& run, const fs::path& tmp)> arrange;
        bool runtimeSet;
        const char* expected;  // "run", "tmp" or "home"
        bool rootOnly;
    } cases[] = {
        {"the user's runtime folder",
         [&](const fs::path& run, const fs::path&) { prepared(run, ::geteuid(), fs::perms(0700)); },
         true, "run", false},
        {"a runtime folder not made yet", [](const fs::path&, const fs::path&) {}, true, "run",
         false},
        {"no runtime folder", [](const fs::path&, const fs::path&) {}, false, "tmp", false},
        {"a runtime folder others may read",
         [&](const fs::path& run, const fs::path&) { prepared(run, ::geteuid(), fs::perms(0755)); },
         true, "tmp", false},
        {"a link in the runtime folder's place",
         [&](const fs::path& run, const fs::path& tmp) {
             prepared(tmp / "mine", ::geteuid(), fs::perms(0700));
             fs::create_symlink(tmp / "mine", run);
         },
         true, "tmp", false},
        {"a folder of the user's in the temporary folder that anyone could write into",
         [&](const fs::path&, const fs::path& tmp) {
             prepared(tmp / ("morlune-" + std::to_string(::geteuid())), ::geteuid(),
                      fs::perms(0777));
         },
         false, "home", false},
        {"another user's runtime folder",
         [&](const fs::path& run, const fs::path&) { prepared(run, other, fs::perms(0700)); }, true,
         "tmp", true},
        {"another user's folders in the temporary folder, with a lock of theirs",
         [&](const fs::path&, const fs::path& tmp) {
             const fs::path theirs = tmp / ("morlune-" + std::to_string(::geteuid()));
             prepared(theirs, other, fs::perms(0777));
             prepared(tmp / "runtime-root", other, fs::perms(0777));
             // A lock naming a live process: this very test's.
             test::writeFile(theirs / "morlune.lock",
                             std::to_string(::getpid()) + "\nmorlune\nlocalhost\n");
         },
         false, "home", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rootOnly && !test::runsAsRoot()) continue;
        TempFolder temp;
        const fs::path run = temp / "run", tmp = temp / "tmp", home = temp / "home";
        prepared(tmp, ::geteuid(), fs::perms(01777));
        fs::create_directories(home);
        c.arrange(run, tmp);
        const Variable runtime("XDG_RUNTIME_DIR",
                               c.runtimeSet ? std::optional(run.string()) : std::nullopt);
        const Variable temporary("TMPDIR", tmp.string()), user("HOME", home.string());

        const fs::path chosen = runtimeFolder().toStdString();
        const std::map<std::string, fs::path> places = {
            {"run", run},
            {"tmp", tmp / ("morlune-" + std::to_string(::geteuid()))},
            {"home", home / ".morlune-runtime"}};
        EXPECT_EQ(places.at(c.expected), chosen);
        struct stat info {};
        ASSERT_EQ(0, ::lstat(chosen.c_str(), &info));
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(::geteuid(), info.st_uid);
        EXPECT_EQ(0700u, info.st_mode & 07777);
        SingleInstance instance(qt(chosen));
        EXPECT_TRUE(instance.claim());
    }
    if (!test::runsAsRoot()) GTEST_SKIP() << "the cases that require root were left out";
}

}  // namespace
}  // namespace morlune::tray_app
