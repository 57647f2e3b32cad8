/*
 * Runs retireLegacyInstall over temporary folder trees and checks what is gone, what survives and
 * which tools ran. A test lays out bundles, hook scripts or a state folder, calls the step once
 * through a StepContext and then reads the disk back. The TestSystem stands between the step and
 * outside programs: its onTool callback sees a tool run while it happens, and runsOf and toolRuns
 * list the runs afterwards.
 */
#include <gtest/gtest.h>

#include "steps/app/LegacyRetirement.h"
#include "support/TempFolder.h"
#include "support/TestSystem.h"

namespace morlune::test {
namespace {

TEST(LegacyRetirement, RetiresBothPlacesResettingGrantsFirst) {
    TempFolder temp;
    TestSystem system(temp.path());
    const MachineLocations machine = machineIn(temp.path());
    // This install uses ~/Applications, yet the predecessor in the system folder is found too.
    StepContext core({.applications = system.homeFolder / "Applications",
                      .home = system.homeFolder,
                      .machine = machine},
                     system);
    makeBundle(machine.applications / "QuillHaven.app", "com.example.quillhaven");
    makeBundle(system.homeFolder / "Applications" / "QuillHaven.app", "com.other.quillhaven");
    // Called in the middle of the step. Looking at the disk after the call could not tell whether
    // the reset came before the removal.
    system.onTool = [&](const std::string&, const std::vector<std::string>&) {
        // Both bundles are still there when the grants are reset.
        EXPECT_TRUE(fs::exists(machine.applications / "QuillHaven.app"));
        EXPECT_TRUE(fs::exists(system.homeFolder / "Applications" / "QuillHaven.app"));
        return ToolRun{true, 0, {}};
    };

    retireLegacyInstall(core);
    // The order is part of the check: the system folder first, then the one in the home. The two
    // bundles have different identifiers, so a reset that used a fixed identifier would show.
    EXPECT_EQ(
        (std::vector<std::vector<std::string>>{{"reset", "Accessibility", "com.example.quillhaven"},
                                               {"reset", "Accessibility", "com.other.quillhaven"}}),
        system.runsOf("tccutil"));
    EXPECT_FALSE(fs::exists(machine.applications / "QuillHaven.app"));
    EXPECT_FALSE(fs::exists(system.homeFolder / "Applications" / "QuillHaven.app"));
}

TEST(LegacyRetirement, SandboxedRunStaysInsideTheSandbox) {
    TempFolder temp;
    TestSystem system(temp.path());
    const MachineLocations machine = machineIn(temp.path());
    StepContext core({.applications = temp / "sbx" / "Applications",
                      .home = temp / "sbx" / "home",
                      .isSandboxed = true,
                      .machine = machine},
                     system);
    // Has the same identifier as the sandboxed copy, so only its place can save it.
    makeBundle(machine.applications / "QuillHaven.app", "com.example.quillhaven");
    makeBundle(core.paths.legacyApp(), "com.example.quillhaven");
    // A bundle without an identifier goes all the same.
    makeBundle(temp / "sbx" / "home" / "x", "");

    retireLegacyInstall(core);
    EXPECT_FALSE(fs::exists(core.paths.legacyApp()));
    EXPECT_TRUE(fs::exists(machine.applications / "QuillHaven.app"));
    // No tool may run here, although a bundle with an identifier is removed.
    EXPECT_TRUE(system.toolRuns.empty());
}

TEST(LegacyRetirement, ScriptsAndStateFolder) {
    struct Case {
        const char* name;
        bool legacyState, newState;
        const char* expectNewContent;  // content of morlune/session afterwards, "" for none
        bool legacyStays;
    } cases[] = {
        {"moves to the new name", true, false, "legacy", false},
        {"both present: neither changes", true, true, "new", true},
        {"only the new one", false, true, "new", false},
        {"neither", false, false, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        TestSystem system(temp.path());
        StepContext core({temp / "sbx" / "Applications", temp / "sbx" / "home", true}, system);
        writeFile(core.paths.hooksDir() / "quillhaven-status.sh", "old");
        writeFile(core.paths.hooksDir() / "quillhaven-usage.py", "old");
        writeFile(core.paths.hooksDir() / "user-hook.sh", "mine");
        // The content names the folder it was written to, so "legacy" read under the new name
        // proves a move, and "new" proves that the present state was not overwritten.
        if (c.legacyState) writeFile(core.paths.legacyStateDir() / "session", "legacy");
        if (c.newState) writeFile(core.paths.stateDir() / "session", "new");

        retireLegacyInstall(core);
        EXPECT_FALSE(fs::exists(core.paths.hooksDir() / "quillhaven-status.sh"));
        EXPECT_FALSE(fs::exists(core.paths.hooksDir() / "quillhaven-usage.py"));
        EXPECT_EQ("mine", readFile(core.paths.hooksDir() / "user-hook.sh"));
        // In the last row no session file exists, and the empty string stands for that.
        EXPECT_EQ(c.expectNewContent, readFile(core.paths.stateDir() / "session"));
        EXPECT_EQ(c.legacyStays, fs::exists(core.paths.legacyStateDir()));
    }
}

}  // namespace
}  // namespace morlune::test
