#include <gtest/gtest.h>

#include "core/InstallerCore.h"
#include "support/TempFolder.h"
#include "support/TestSystem.h"

namespace morlune::test {
namespace {

class InstallerCoreTest : public ::testing::Test {
  protected:
    InstallerCoreTest() {
        system.resources = MORLUNE_RESOURCES;  // the payload the build carries
        fs::create_directories(core.paths.applications);
    }

    TempFolder temp;
    TestSystem system{temp.path()};
    InstallerCore core{InstallPaths{temp / "Applications", temp / "home", true}, system};
};

TEST_F(InstallerCoreTest, RunsTheThreeStepsInOrderAnnouncingEachJustBefore) {
    std::vector<std::string> seen;
    const auto results = core.install([&](InstallStep step) {
        // The app is not there yet when its step is announced, and is when the next one is.
        seen.push_back(title(step) + (core.isAlreadyInstalled() ? " (app in place)" : ""));
    });
    EXPECT_EQ((std::vector<std::string>{"Morlune App", "Status hook (app in place)",
                                        "Editor extension (app in place)"}),
              seen);
    ASSERT_EQ(3u, results.size());
    EXPECT_EQ(InstallStep::app, results[0].step);
    EXPECT_EQ(InstallStep::hooks, results[1].step);
    EXPECT_EQ(InstallStep::extensions, results[2].step);
    for (const auto& result : results) EXPECT_TRUE(result.ok) << result.detail;
}

TEST_F(InstallerCoreTest, AMissingPayloadFailsEveryStepButStopsNone) {
    system.resources = temp / "no resources";
    int announced = 0;
    const auto results = core.install([&](InstallStep) { ++announced; });
    EXPECT_EQ(3, announced);
    ASSERT_EQ(3u, results.size());
    for (const auto& result : results) EXPECT_FALSE(result.ok) << title(result.step);
    EXPECT_FALSE(core.isAlreadyInstalled());
}

}  // namespace
}  // namespace morlune::test
