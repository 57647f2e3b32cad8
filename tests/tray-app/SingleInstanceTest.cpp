#include "SingleInstance.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QTest>

#include "Programs.h"
#include "RadarTest.h"
#include "support/Eventually.h"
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

}  // namespace
}  // namespace morlune::tray_app
