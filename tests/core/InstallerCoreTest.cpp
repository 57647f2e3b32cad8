#include <gtest/gtest.h>
#include <sys/stat.h>

#include "steps/app/AppIdentity.h"
#include "core/InstallerCore.h"
#include "support/Language.h"
#include "support/LockedOutSystem.h"
#include "support/OrdinaryUser.h"
#include "support/RealSystem.h"
#include "support/RequiresRoot.h"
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
    const auto announce = [&](InstallStep step) {
        // The app is not there yet when its step is announced, and is when the next one is.
        seen.push_back(shown(title(step)) +
                       (core.inspect().app.installed ? " (app in place)" : ""));
    };
    const auto results = core.install(announce).steps();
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
    const auto results = core.install([&](InstallStep) { ++announced; }).steps();
    EXPECT_EQ(3, announced);
    ASSERT_EQ(3u, results.size());
    for (const auto& result : results) EXPECT_FALSE(result.ok) << title(result.step);
    EXPECT_FALSE(core.inspect().app.installed);
}

// A copy of the app seems to run; the launches are recorded, and nothing is started.
class AppProcesses : public PassThroughSystem {
  public:
    using PassThroughSystem::PassThroughSystem;
    AppProcesses(System& target, const fs::path& copy) : PassThroughSystem(target), copy_(copy) {}
    std::vector<RunningProgram> runningPrograms(const ProgramFilter& wanted) override {
        if (!wanted(copy_)) return {};
        return {RunningProgram{.pid = 0, .executable = copy_, .handle = nullptr}};
    }
    Status launch(const fs::path& program, const Environment& overrides) override {
        launched.push_back({program, overrides});
        return Status::success();
    }
    std::vector<std::pair<fs::path, Environment>> launched;

  private:
    fs::path copy_;
};

// A sandboxed app looks at the sandbox's home, as everything the install wrote there, and a
// running copy is left alone; outside a sandbox the app gets the installer's environment, and
// the running copy is quit first.
TEST(InstallerCoreApp, LaunchAndQuitFollowTheSandbox) {
    for (const bool sandboxed : {true, false}) {
        SCOPED_TRACE(sandboxed ? "sandboxed" : "not sandboxed");
        TempFolder temp;
        TestSystem system(temp.path());
        makeBundle(temp / "elsewhere" / "Morlune.app", appBundleIdentifier(), "morlune");
        makeBundle(temp / "Applications" / "Morlune.app", appBundleIdentifier(), "morlune");
        AppProcesses processes(system, temp / "elsewhere/Morlune.app/Contents/MacOS/morlune");
        const InstallPaths paths{.applications = temp / "Applications",
                                 .home = temp / "home",
                                 .isSandboxed = sandboxed,
                                 .machine = machineIn(temp.path())};
        InstallerCore core(paths, processes);
        EXPECT_EQ(!sandboxed, core.quitsRunningApp());
        EXPECT_TRUE(core.launchApp().ok());
        const Environment home{{"HOME", (temp / "home").string()}};
        const std::vector<std::pair<fs::path, Environment>> launched = {
            {temp / "Applications/Morlune.app/Contents/MacOS/morlune",
             sandboxed ? home : Environment{}}};
        EXPECT_EQ(launched, processes.launched);
    }
}

TEST(InstallerLock, ASecondRunWaitsForTheFirstAndGivesUpInTime) {
    TempFolder temp;
    const InstallPaths paths{temp / "Applications", temp / "home", true};
    fs::create_directories(paths.applications);
    fs::create_directories(paths.home);
    const fs::path lockFile = paths.home / ".morlune-installer.lock";
    {
        // The first run finishes after five seconds: the second then runs as usual.
        TestSystem machine(temp.path());
        machine.resources = MORLUNE_RESOURCES;
        LockedOutSystem system(machine, lockFile, std::chrono::seconds(5));
        InstallerCore core(paths, system);
        for (const auto& result : core.install([](InstallStep) {}).steps())
            EXPECT_TRUE(result.ok) << result.detail;
        EXPECT_EQ(std::chrono::seconds(5), system.slept);
        EXPECT_FALSE(fs::exists(lockFile)) << "the lock goes with the run";
    }
    {
        // The first run never finishes: the second gives up after a minute, touching nothing.
        TestSystem machine(temp.path());
        machine.resources = MORLUNE_RESOURCES;
        LockedOutSystem system(machine, lockFile, std::chrono::hours(1));
        InstallerCore core(paths, system);
        const auto before = treeOf(temp.path());
        const std::string why =
            "Another installer is still running — gave up after waiting 60 s; try again once it "
            "has finished";
        // Said once, as why nothing ran, not as three failed steps.
        EXPECT_EQ(why, core.install([](InstallStep) {}).notRun.value_or(Text()).in(language()));
        EXPECT_EQ(std::chrono::seconds(60), system.slept);
        const Uninstalled uninstalled = core.uninstall();
        EXPECT_EQ(why, uninstalled.notRun.value_or(Text()).in(language()));
        EXPECT_TRUE(uninstalled.removed.empty());
        EXPECT_TRUE(uninstalled.failed.empty());
        EXPECT_EQ(before, treeOf(temp.path()));
    }
    {
        // Its caller asked before each pause, and gives the wait up: nothing is touched.
        TestSystem machine(temp.path());
        LockedOutSystem system(machine, lockFile, std::chrono::hours(1));
        InstallerCore core(paths, system);
        int asked = 0;
        core.setKeepWaiting([&asked] { return ++asked < 3; });
        const auto before = treeOf(temp.path());
        EXPECT_EQ("Stopped waiting for another installer",
                  core.install([](InstallStep) {}).notRun.value_or(Text()).in(language()));
        EXPECT_EQ(3, asked);
        EXPECT_EQ(std::chrono::milliseconds(200), system.slept);
        EXPECT_EQ(before, treeOf(temp.path()));
    }
}

TEST_F(InstallerCoreTest, TemporariesOfAKilledRunAreRemovedFromEveryFolderItWritesTo) {
    const fs::path home = core.paths.home;
    const fs::path desktop = home / ".local" / "share";
    // Each folder the install writes into, with what a run killed there leaves; a run killed a
    // moment ago, within this very second, counts as well.
    const fs::path leftovers[] = {
        home / ".claude" / ".settings.json.tmp-a1B2c3",
        home / ".claude" / "hooks" / ".morlune-status.sh.tmp-Qw3rTy",
        home / ".claude" / "..morlune-install-record.json.tmp-000000",
        home / ".codex" / "hooks" / ".morlune-status.sh.tmp-zZ9yY8",
        home / ".codex" / ".hooks.json.tmp-aaaaaa",
        home / ".vscode" / "extensions" / ".extensions.json.tmp-x9Y8z7",
        desktop / "applications" / ".morlune.desktop.tmp-bBcCdD",
        desktop / "icons" / "hicolor" / "scalable" / "apps" / ".morlune.svg.tmp-eEfFgG",
        desktop / "icons" / "hicolor" / "48x48" / "apps" / ".morlune.png.tmp-hHiIjJ",
        home / ".config" / "autostart" / ".morlune.desktop.tmp-kKlLmM",
    };
    bool backdate = true;
    for (const auto& file : leftovers) {
        writeFile(file, "{\"half\":");
        if (backdate)
            fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
        backdate = !backdate;
    }
    writeFile(home / ".claude" / ".notes.tmp-mine", "the user's");
    for (const auto& result : core.install([](InstallStep) {}).steps())
        EXPECT_TRUE(result.ok) << result.detail;
    for (const auto& file : leftovers) EXPECT_FALSE(fs::exists(file)) << file;
    EXPECT_TRUE(fs::exists(home / ".claude" / ".notes.tmp-mine"));
}

// Root's sandbox, missing when root checked it, in a sticky folder such as /tmp: another user
// makes it in the moment before root does. Root's run then puts nothing in it.
TEST(RootInstall, ASandboxAnotherUserMakesFirstGetsNothing) {
    MORLUNE_REQUIRES_ORDINARY_USER();
    const auto user = ordinaryUser();
    TempFolder temp;
    fs::permissions(temp.path(), fs::perms(0755));
    const fs::path sticky = temp / "tmp";
    fs::create_directories(sticky);
    fs::permissions(sticky, fs::perms(01777));
    const fs::path sandbox = sticky / "sandbox";
    TestSystem system{temp.path()};
    system.resources = MORLUNE_RESOURCES;
    auto& machine = static_cast<PosixSystem&>(realSystem());
    machine.beforeCreatingFolder = [&](const fs::path& folder) {
        if (folder == sandbox) user->run(shellRunning("mkdir \"$1\"", {sandbox}));
    };
    InstallerCore core{InstallPaths{sandbox / "Applications", sandbox / "home", true}, system};
    const InstallReport installed = core.install({});
    const Uninstalled uninstalled = core.uninstall();
    machine.beforeCreatingFolder = {};
    EXPECT_TRUE(installed.notRun.has_value());
    EXPECT_TRUE(uninstalled.removed.empty());
    EXPECT_TRUE(fs::is_empty(sandbox));
    struct stat info {};
    ASSERT_EQ(0, ::stat(sandbox.c_str(), &info));
    EXPECT_EQ(user->uid, info.st_uid);
}

}  // namespace
}  // namespace morlune::test
