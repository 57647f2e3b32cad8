/*
 * Checks that starting at login comes down to one file, an autostart entry holding the same text
 * as the installer's menu entry but turned on. The fixture builds an installed app inside a
 * temporary home; the tests then switch the setting through StartAtLogin, or through the tray menu
 * of a Radar, and look at what lies on disk. An install has to come first, since without the menu
 * entry there is nothing to copy and turning it on is refused. The other cases cover files under
 * the same name that must stay untouched, and desktop folders moved by environment variables.
 */
#include "StartAtLogin.h"

#include <QAction>

#include "Radar.h"
#include "RadarTest.h"
#include "steps/app/AppIdentity.h"
#include "steps/app/DesktopEntry.h"
#include "support/TempFolder.h"
#include "support/TestSystem.h"

namespace morlune::tray_app {
namespace {

using test::readFile;
using test::writeFile;

// The order of the fields matters: `system`, `home` and `autostart` are initialised from the ones
// above them, so `temp` has to stay first.
class StartAtLoginTest : public RadarTest {
  protected:
    // What the installer leaves: the app, and its entry in the application menu.
    void install() {
        const InstallPaths paths{temp / "Applications", home, true};
        test::makeBundle(paths.installedApp(), appBundleIdentifier(), "morlune");
        installDesktopEntry({paths, system});
        // Empty until install() has run, so a test may compare with desktopEntry(program, ...)
        // only after it.
        program = paths.installedApp() / "Contents" / "MacOS" / "morlune";
    }
    // Finds the item by its English text, so the radar has to be made with Language::english; null
    // if no action matches.
    QAction* menuItem(Radar& radar) {
        for (QAction* action : radar.tray()->menu()->actions())
            if (action->text() == "Start at login") return action;
        return nullptr;
    }

    test::TempFolder temp;
    test::TestSystem system{temp.path()};
    std::filesystem::path home = temp / "home";
    std::filesystem::path autostart = home / ".config" / "autostart" / "morlune.desktop";
    std::filesystem::path program;
};

TEST_F(StartAtLoginTest, TheAutostartEntryIsTheInstallersEntryTurnedOn) {
    StartAtLogin login(home);
    EXPECT_FALSE(login.isAvailable()) << "not installed: no entry to copy";
    EXPECT_FALSE(login.set(true));
    EXPECT_FALSE(std::filesystem::exists(autostart));

    install();
    // The same object made before the install now sees the entry: availability is looked up on
    // each call, not remembered from construction.
    ASSERT_TRUE(login.isAvailable());
    EXPECT_FALSE(login.isOn());
    ASSERT_TRUE(login.set(true));
    EXPECT_TRUE(login.isOn());
    EXPECT_EQ(desktopEntry(program, true), readFile(autostart));

    // Turned off in the desktop's settings.
    writeFile(autostart, desktopEntry(program, false));
    // The file is still there, so its content decides, not its existence.
    EXPECT_FALSE(login.isOn());

    ASSERT_TRUE(login.set(false));
    EXPECT_FALSE(std::filesystem::exists(autostart));

    // The uninstall knows the entry for the installer's own.
    ASSERT_TRUE(login.set(true));
    EXPECT_TRUE(removeDesktopEntry({{temp / "Applications", home, true}, system}).found);
    EXPECT_FALSE(std::filesystem::exists(autostart));
}

TEST_F(StartAtLoginTest, AnEntryOfTheUsersOwnUnderOurNameIsNotOursToRemove) {
    install();
    const std::string own = "[Desktop Entry]\nType=Application\nName=Mine\nExec=morlune\n";
    writeFile(autostart, own);
    StartAtLogin login(home);
    EXPECT_FALSE(login.isOn());
    // True although nothing was removed: the result says that no entry of ours is left on, not
    // that a file was deleted.
    EXPECT_TRUE(login.set(false));
    EXPECT_EQ(own, readFile(autostart));
    EXPECT_FALSE(login.set(true)) << "turning it on must not write over the user's entry";
    EXPECT_EQ(own, readFile(autostart));
}

TEST_F(StartAtLoginTest, ALinkUnderOurNameIsNeverOursNorWrittenThrough) {
    install();
    StartAtLogin login(home);
    ASSERT_TRUE(login.set(true));
    // The user's own file, with our mark in it, reached through a link at the entry's name.
    const auto elsewhere = temp / "elsewhere.desktop";
    writeFile(elsewhere, readFile(autostart));
    // The entry has to go first, as create_symlink throws when the name is taken.
    std::filesystem::remove(autostart);
    std::filesystem::create_symlink(elsewhere, autostart);
    const std::string before = readFile(elsewhere);

    EXPECT_FALSE(login.isOn());
    EXPECT_FALSE(login.set(true));
    EXPECT_TRUE(login.set(false));
    // is_symlink looks at the link itself, where exists() would follow it and pass for a plain
    // file too.
    EXPECT_TRUE(std::filesystem::is_symlink(autostart));
    EXPECT_EQ(before, readFile(elsewhere));
}

TEST_F(StartAtLoginTest, FollowsTheDesktopFoldersTheUserMovedAsTheInstallerDoes) {
    const auto data = temp / "xdg" / "data", config = temp / "xdg" / "config";
    system.variables = {{"XDG_DATA_HOME", data}, {"XDG_CONFIG_HOME", config}};
    // The installer's functions get the variables through `system`, StartAtLogin only through the
    // real environment of this process, so both must name the same folders.
    for (const auto& [name, value] : system.variables) ::setenv(name.c_str(), value.c_str(), 1);
    const InstallPaths paths{temp / "Applications", home, false, data, config};
    test::makeBundle(paths.installedApp(), appBundleIdentifier(), "morlune");
    installDesktopEntry({paths, system});

    StartAtLogin login(home);
    EXPECT_TRUE(login.isAvailable());
    EXPECT_TRUE(login.set(true));
    // Unset before the remaining checks, and with only EXPECT above: a failed ASSERT would return
    // early and leave the variables set for later tests in this process.
    for (const auto& [name, value] : system.variables) ::unsetenv(name.c_str());
    EXPECT_TRUE(std::filesystem::exists(config / "autostart" / "morlune.desktop"));
    EXPECT_FALSE(std::filesystem::exists(autostart));
    EXPECT_TRUE(removeDesktopEntry({paths, system}).found);
    EXPECT_FALSE(std::filesystem::exists(config / "autostart" / "morlune.desktop"));
}

TEST_F(StartAtLoginTest, TrayMenuItemTurnsItOnAndOff) {
    const auto folder = home / ".claude" / "morlune";
    {
        Radar radar(folder, Language::english, true);
        radar.offerStartAtLogin(StartAtLogin(home));
        ASSERT_NE(nullptr, menuItem(radar));
        EXPECT_FALSE(menuItem(radar)->isVisible()) << "not installed";
    }
    install();
    // A second radar, offered the setting after the install; the hidden item above belonged to one
    // made before it.
    Radar radar(folder, Language::english, true);
    radar.offerStartAtLogin(StartAtLogin(home));
    QAction* item = menuItem(radar);
    ASSERT_NE(nullptr, item);
    EXPECT_TRUE(item->isVisible());
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());

    // Triggering a checkable action flips its tick by itself, so the tick alone proves little; the
    // file shows that the setting followed.
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(desktopEntry(program, true), readFile(autostart));

    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(std::filesystem::exists(autostart));
}

}  // namespace
}  // namespace morlune::tray_app
