#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include "steps/app/AppIdentity.h"
#include "steps/app/AppStep.h"
#include "support/FaultySystem.h"
#include "support/KillSwitch.h"
#include "support/Language.h"
#include "support/RequiresRoot.h"
#include "support/TempFolder.h"
#include "support/TestSystem.h"

namespace morlune::test {
namespace {

constexpr const char* quarantine = "user.com.apple.quarantine";

bool hasQuarantine(const fs::path& path) {
    return ::lgetxattr(path.c_str(), quarantine, nullptr, 0) >= 0;
}

void setQuarantine(const fs::path& path) {
    ASSERT_EQ(0, ::lsetxattr(path.c_str(), quarantine, "0081;1", 6, 0)) << path;
}

class AppInstall : public testing::Test {
  protected:
    AppInstall() {
        payload = *machine.resources / "Morlune.app";
        makeBundle(payload, appBundleIdentifier(), "morlune");
        writeFile(payload / "Contents" / "MacOS" / "morlune", "new build");
        writeFile(payload / "Contents" / "Resources" / ".hidden" / "inner", "x");
        fs::create_directories(machine.homeFolder);
    }

    InstallPaths sandbox() const {
        return {temp / "sbx" / "Applications", temp / "sbx" / "home", true};
    }
    // The machine's own folders, the test's stand-ins for them.
    InstallPaths real() const {
        return {.applications = locations.applications,
                .home = machine.homeFolder,
                .machine = locations};
    }
    // The carried app is signed differently from any installed copy; every other tool works.
    void signCarriedAppAnew() {
        machine.onTool = [](const std::string& tool, const std::vector<std::string>& arguments) {
            if (tool != "codesign") return ToolRun{true, 0, {}};
            const bool carried = arguments.back().find("Resources") != std::string::npos;
            return ToolRun{true, 0, carried ? "designated => new\n" : "designated => old\n"};
        };
    }
    std::vector<fs::path> leftovers(const fs::path& folder) const {
        std::vector<fs::path> hidden;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().starts_with(".")) hidden.push_back(entry.path());
        return hidden;
    }

    TempFolder temp;
    const MachineLocations locations = machineIn(temp.path());
    TestSystem machine{temp.path()};
    FaultySystem system{machine};
    fs::path payload;
};

class BilingualAppInstall : public AppInstall, public InBothLanguages {};

TEST_P(BilingualAppInstall, MissingPayloadFailsWithoutTouchingAnything) {
    fs::remove_all(payload);
    writeFile(temp / "sbx" / "Applications" / "QuillHaven.app" / "x", "old");
    StepContext core{sandbox(), system};
    const StepResult result = AppStep(core).install();
    EXPECT_EQ(InstallStep::app, result.step);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(localized("安装包损坏：找不到内嵌的 Morlune.app",
                        "Broken package: bundled Morlune.app is missing"),
              shown(result.detail));
    EXPECT_TRUE(fs::exists(temp / "sbx" / "Applications" / "QuillHaven.app"));
}

TEST_P(BilingualAppInstall, CopiesWithoutQuarantineAndReplacesOlderCopy) {
    // The quarantine travels with the copy, hidden files and the bundle folder itself included.
    for (const auto& item : {payload, payload / "Contents" / "Resources" / ".hidden",
                             payload / "Contents" / "Resources" / ".hidden" / "inner",
                             payload / "Contents" / "MacOS" / "morlune"})
        setQuarantine(item);
    fs::create_symlink("MacOS/morlune", payload / "Contents" / "link");
    StepContext core{sandbox(), system};
    writeFile(core.paths.installedApp() / "Contents" / "old-only", "old");
    ASSERT_TRUE(fs::exists(core.paths.installedApp()));

    const StepResult result = AppStep(core).install();
    ASSERT_TRUE(result.ok) << result.detail;
    EXPECT_EQ(localized("已安装到 ", "Installed to ") + core.paths.installedApp().string(),
              shown(result.detail));
    EXPECT_EQ("new build", readFile(core.paths.installedApp() / "Contents" / "MacOS" / "morlune"));
    EXPECT_FALSE(fs::exists(core.paths.installedApp() / "Contents" / "old-only"));
    EXPECT_TRUE(fs::is_symlink(core.paths.installedApp() / "Contents" / "link"));
    EXPECT_TRUE(hasQuarantine(payload)) << "the carried app is left as it is";
    EXPECT_FALSE(hasQuarantine(core.paths.installedApp()));
    for (const auto& entry : fs::recursive_directory_iterator(core.paths.installedApp()))
        EXPECT_FALSE(hasQuarantine(entry.path())) << entry.path();
    EXPECT_TRUE(leftovers(core.paths.applications).empty());
}

TEST_P(BilingualAppInstall, FailedCopyKeepsTheInstalledApp) {
    StepContext core{sandbox(), system};
    writeFile(core.paths.installedApp() / "Contents" / "MacOS" / "morlune", "old build");

    struct Case {
        const char* name;
        std::function<void()> arrange, undo;
        bool rootOnly;
    } cases[] = {
        // Half way through the copy: the carried app holds something that cannot be copied.
        {"copy breaks midway",
         [&] { ASSERT_EQ(0, ::mkfifo((payload / "Contents" / "zfifo").c_str(), 0644)); },
         [&] { fs::remove(payload / "Contents" / "zfifo"); }, false},
        // Nothing can be created in the applications folder.
        {"folder not writable", [&] { ASSERT_TRUE(setImmutable(core.paths.applications, true)); },
         [&] { setImmutable(core.paths.applications, false); }, true},
        // The copy is made, but the swap fails.
        {"swap fails", [&] { system.fail(FaultySystem::Operation::exchange, 1, EIO); }, [] {},
         false},
        // Without a swap: the old app is moved aside, but the new one cannot take its place.
        {"rename into place fails",
         [&] {
             system.fail(FaultySystem::Operation::exchange, 1, ENOTSUP);
             system.fail(FaultySystem::Operation::move, 2, EIO);
         },
         [] {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rootOnly && !runsAsRoot()) continue;
        c.arrange();
        const StepResult result = AppStep(core).install();
        c.undo();
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(shown(result.detail).starts_with(localized("拷贝失败：", "Copy failed: ")))
            << shown(result.detail);
        EXPECT_EQ("old build",
                  readFile(core.paths.installedApp() / "Contents" / "MacOS" / "morlune"));
        EXPECT_TRUE(leftovers(core.paths.applications).empty());
    }
    if (!runsAsRoot()) GTEST_SKIP() << "the cases that require root were left out";
}

// Killed after each change to the disk in turn, with and without a swap in one step: the app is
// whole at every kill point, old or new, and the next run, even one whose copy fails for a full
// disk, still leaves a whole app.
TEST_F(AppInstall, AKillAtAnyPointLeavesAWholeApp) {
    const fs::path binary = fs::path("Contents") / "MacOS" / "morlune";
    for (const bool swaps : {true, false}) {
        for (int killPoint = 0;; ++killPoint) {
            SCOPED_TRACE(std::string(swaps ? "swap" : "two renames") + ", killed after change " +
                         std::to_string(killPoint));
            TempFolder box;
            TestSystem boxed{box.path()};
            boxed.resources = machine.resources;
            FaultySystem faults{boxed};
            KillSwitch killSwitch{faults};
            StepContext core{{box / "Applications", box / "home", true}, killSwitch};
            writeFile(core.paths.installedApp() / binary, "old build");
            if (!swaps) faults.failAlways(FaultySystem::Operation::exchange, ENOTSUP);
            killSwitch.killAfter(killPoint);
            bool killed = false;
            try {
                (void)AppStep(core).install();
            } catch (const Killed&) {
                killed = true;
            }
            // As a user finds it after the kill: the app in place is old or new, or, in the one
            // moment of the two renames, the old one waits whole beside it.
            const std::string inPlace = readFile(core.paths.installedApp() / binary);
            const std::string retired =
                readFile(core.paths.applications / ".Morlune.app.replaced" / binary);
            EXPECT_TRUE(inPlace == "old build" || inPlace == "new build" ||
                        (!swaps && inPlace.empty() && retired == "old build"))
                << "in place: '" << inPlace << "', retired: '" << retired << "'";

            killSwitch.killAfter(-1);
            faults.fail(FaultySystem::Operation::copy, 1, ENOSPC);
            // A new app already whole in place needs no copy.
            EXPECT_EQ(inPlace == "new build", AppStep(core).install().ok);
            const std::string after = readFile(core.paths.installedApp() / binary);
            EXPECT_TRUE(after == "old build" || after == "new build") << after;
            if (!killed) break;
        }
    }
}

TEST_P(BilingualAppInstall, AnOldCopyThatCannotBeRemovedIsLeftForTheNextRun) {
    MORLUNE_REQUIRES_ROOT();
    StepContext core{sandbox(), system};
    const fs::path stuck = core.paths.installedApp() / "Contents" / "stuck";
    writeFile(stuck, "old");
    ASSERT_TRUE(setImmutable(stuck, true));
    const StepResult result = AppStep(core).install();
    const auto left = leftovers(core.paths.applications);
    ASSERT_EQ(1u, left.size());
    EXPECT_TRUE(setImmutable(left[0] / "Contents" / "stuck", false));

    EXPECT_TRUE(result.ok) << result.detail;
    // It says where the old copy lies, and why it stays.
    EXPECT_EQ(localized("已安装到 ", "Installed to ") + core.paths.installedApp().string() +
                  localized("；旧的副本未能移除（下次运行时再移除）：",
                            "; the old copy could not be removed (the next run removes it): ") +
                  (left[0] / "Contents" / "stuck").string() + ": Operation not permitted",
              shown(result.detail));
    EXPECT_EQ("new build", readFile(core.paths.installedApp() / "Contents" / "MacOS" / "morlune"));

    ASSERT_TRUE(AppStep(core).install().ok);
    EXPECT_TRUE(leftovers(core.paths.applications).empty());
}

TEST_F(AppInstall, StepsAroundTheCopyRunOutsideASandboxOnly) {
    // An installed copy signed differently, and a predecessor in the system folder.
    makeBundle(locations.applications / "Morlune.app", "com.example.morlune");
    makeBundle(locations.applications / "QuillHaven.app", "com.example.quillhaven");
    signCarriedAppAnew();
    StepContext core{real(), system};
    ASSERT_TRUE(AppStep(core).install().ok);
    EXPECT_FALSE(fs::exists(locations.applications / "QuillHaven.app"));
    EXPECT_EQ(3u, machine.runsOf("tccutil").size());

    // Over a copy that is the carried one already, none of it runs, and the app stays as it is.
    machine.toolRuns.clear();
    const auto installedAt = fs::last_write_time(locations.applications / "Morlune.app");
    ASSERT_TRUE(AppStep(core).install().ok);
    EXPECT_TRUE(machine.toolRuns.empty());
    EXPECT_EQ(installedAt, fs::last_write_time(locations.applications / "Morlune.app"));

    machine.toolRuns.clear();
    StepContext sandboxed{sandbox(), system};
    makeBundle(sandboxed.paths.installedApp(), "com.example.morlune");
    ASSERT_TRUE(AppStep(sandboxed).install().ok);
    EXPECT_TRUE(machine.toolRuns.empty());
}

TEST_F(AppInstall, AnAppAKilledRunLeftAsideIsBackBeforeItsSignatureIsRead) {
    // A run killed in the middle of a swap: the old copy, signed differently, waits aside.
    makeBundle(locations.applications / ".Morlune.app.replaced", "com.example.morlune");
    signCarriedAppAnew();
    StepContext core{real(), system};
    ASSERT_TRUE(AppStep(core).install().ok);
    EXPECT_FALSE(machine.runsOf("tccutil").empty()) << "the old copy's grant is reset";
    EXPECT_TRUE(leftovers(locations.applications).empty());
}

MORLUNE_IN_BOTH_LANGUAGES(BilingualAppInstall);

}  // namespace
}  // namespace morlune::test
