/*
 * Resolves the install's folders from a TestSystem's variables and home, and checks which are
 * chosen and which are created. A filled MORLUNE_INSTALL_ROOT gives a sandbox whose Applications
 * and home folders exist once resolve() returns. An empty one gives the real folders, where the
 * choice depends on whether the machine's Applications folder exists at that moment.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "domain/InstallPaths.h"
#include "support/TempFolder.h"
#include "support/TestSystem.h"

namespace morlune::test {
namespace {

TEST(InstallPaths, SandboxRootForms) {
    TempFolder temp;
    TestSystem system(temp.path());
    fs::create_directories(system.homeFolder);
    // The relative root is resolved against the working directory, which belongs to the whole
    // process. It is therefore moved into the temporary folder for the rows.
    const fs::path previous = fs::current_path();
    fs::current_path(temp.path());

    struct Case {
        const char* name;
        std::string root;
        fs::path expected;
    } cases[] = {
        {"absolute", (temp / "abs").string(), temp / "abs"},
        {"tilde", "~/sbx", system.homeFolder / "sbx"},
        {"relative", "rel/sbx", temp / "rel" / "sbx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces all the variables, so a row sees no root but its own.
        system.variables = {{"MORLUNE_INSTALL_ROOT", c.root}};
        const InstallPaths paths = InstallPaths::resolve(system);
        EXPECT_TRUE(paths.isSandboxed);
        EXPECT_EQ(c.expected / "Applications", paths.applications);
        EXPECT_EQ(c.expected / "home", paths.home);
        // Nothing in this test makes these two folders, so finding them shows that resolve() did.
        EXPECT_TRUE(fs::is_directory(paths.applications));
        EXPECT_TRUE(fs::is_directory(paths.home));
        EXPECT_EQ(c.expected / "home" / ".claude" / "settings.json", paths.settings());
        EXPECT_EQ(c.expected / "Applications" / "Morlune.app", paths.installedApp());
    }
    // Put back before temp is destroyed, so that later tests do not start in a folder that is
    // gone.
    fs::current_path(previous);
}

TEST(InstallPaths, RealFolders) {
    TempFolder temp;
    TestSystem system(temp.path());
    fs::create_directories(system.homeFolder);

    const MachineLocations machine = machineIn(temp.path());

    // An empty root counts as none.
    system.variables = {{"MORLUNE_INSTALL_ROOT", ""}};
    // Must exist before resolve() runs, which otherwise falls back to the user's own folder, as
    // the second half shows.
    fs::create_directories(machine.applications);
    InstallPaths paths = InstallPaths::resolve(system, machine);
    EXPECT_FALSE(paths.isSandboxed);
    EXPECT_EQ(machine.applications, paths.applications);
    EXPECT_EQ(system.homeFolder, paths.home);
    EXPECT_FALSE(fs::exists(system.homeFolder / "Applications"));

    // No system folder to write into: the user's own is used, made by the install (which
    // records it, so that the uninstall takes it away again).
    fs::remove(machine.applications);
    paths = InstallPaths::resolve(system, machine);
    EXPECT_EQ(system.homeFolder / "Applications", paths.applications);
    EXPECT_FALSE(fs::exists(paths.applications));
    EXPECT_EQ(system.homeFolder / ".codex" / "hooks.json", paths.codexConfig());
}

}  // namespace
}  // namespace morlune::test
