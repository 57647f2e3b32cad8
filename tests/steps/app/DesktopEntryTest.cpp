#include "steps/app/DesktopEntry.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "steps/app/AppIdentity.h"
#include "steps/app/AppStep.h"
#include "support/Eventually.h"
#include "support/Language.h"
#include "support/TempFolder.h"
#include "support/TestSystem.h"

namespace morlune::test {
namespace {

// The keys of a desktop entry's one group, with their values as written.
std::map<std::string, std::string> keysOf(const std::string& entry) {
    std::map<std::string, std::string> keys;
    std::istringstream lines(entry);
    std::string line;
    // The group header has to be the first line. A later header would hold no '=' and fail the
    // check in the loop, so an entry with a second group does not pass either.
    std::getline(lines, line);
    EXPECT_EQ("[Desktop Entry]", line);
    while (std::getline(lines, line)) {
        const auto equals = line.find('=');
        EXPECT_NE(std::string::npos, equals) << line;
        // The split is at the first '=', so a value may hold more of them: "Exec=a=b" gives the
        // key "Exec" and the value "a=b". A key that occurs twice keeps its last value.
        keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return keys;
}

// The program and arguments an Exec= value stands for, read as a desktop reads it: string
// escapes first, then %% back to %, then the argument quoting.
std::vector<std::string> execArguments(const std::string& value) {
    // The first pass undoes the string escapes, the second the quoting, so a backslash in a path
    // is halved twice. For a folder a\b the quoted value holds four backslashes; this pass leaves
    // two, and the next one leaves the single backslash of the real name.
    std::string unescaped;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            unescaped += value[i];
            continue;
        }
        const char next = value[++i];
        const std::map<char, char> escapes{{'s', ' '}, {'n', '\n'}, {'t', '\t'}, {'r', '\r'}};
        // An unlisted escape stands for the character itself, which is how a doubled backslash
        // becomes one.
        unescaped += escapes.contains(next) ? escapes.at(next) : next;
    }
    std::vector<std::string> arguments;
    std::string argument;
    // inArgument is kept apart from the text collected so far, because a quoted empty string is an
    // argument although it adds no characters.
    bool inArgument = false, quoted = false;
    for (size_t i = 0; i < unescaped.size(); ++i) {
        const char c = unescaped[i];
        if (c == '%') {
            // A % counts the same inside and outside quotes. For a % at the very end, the index
            // equals the string's size, where std::string yields a null character, so the
            // expectation fails without reading out of bounds.
            EXPECT_EQ('%', unescaped[i + 1]) << "a field code in " << value;
            argument += '%';
            ++i;
            inArgument = true;
        } else if (quoted && c == '\\') {
            argument += unescaped[++i];
        } else if (c == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if (c == ' ' && !quoted) {
            // Several spaces in a row outside quotes end one argument and add no empty ones.
            // Inside quotes they fall through to the last branch and are kept, which the "My
            // Apps" case depends on.
            if (inArgument) arguments.push_back(argument);
            argument.clear();
            inArgument = false;
        } else {
            argument += c;
            inArgument = true;
        }
    }
    EXPECT_FALSE(quoted) << value;
    if (inArgument) arguments.push_back(argument);
    return arguments;
}

// A status of -1 means that the program did not start or did not exit by itself, for instance
// because a signal ended it; `started` tells the two apart.
struct ProgramRun {
    bool started = false;
    int status = -1;
    std::string output;
};

// Runs a program found on the PATH with its output in a file of `scratch`.
ProgramRun runProgram(std::vector<std::string> argv, const fs::path& scratch) {
    const fs::path output = scratch / "output";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // File actions run in the order they were added, so descriptor 1 already points at the file
    // when 2 is made a copy of it. Swapped, error messages would go to the test's own output and
    // be absent from the result.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> pointers;
    // posix_spawnp wants a null-terminated array of mutable pointers. They point into argv, which
    // is this function's own copy and is not changed again before the call.
    for (auto& argument : argv) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    ProgramRun run;
    pid_t pid = 0;
    run.started =
        posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, pointers.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!run.started) return run;
    int status = 0;
    // The output is read after the wait, when the program has finished writing. The file is
    // truncated at each start, so runs that share a scratch folder do not see each other's text.
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = readFile(output);
    return run;
}

// This looks in /usr/bin alone. Where a tool is not there, the checks that use it are left out and
// the rest of the test still counts.
bool installed(const std::string& program) {
    return fs::exists(fs::path("/usr/bin") / program);
}

class DesktopEntryTest : public testing::Test {
  protected:
    // Sandboxed locations, with the applications folder made as resolving them makes it.
    InstallPaths pathsIn(const std::string& applications) const {
        fs::create_directories(temp / "apps" / applications);
        return {temp / "apps" / applications, temp / "home", true};
    }
    // An installed app whose program notes how it was started, with the icon the build carries.
    void placeApp(const InstallPaths& paths) {
        makeBundle(paths.installedApp(), appBundleIdentifier(), "morlune");
        const fs::path program = paths.installedApp() / "Contents" / "MacOS" / "morlune";
        // $0 is the path the script was started by, so the mark shows which program ran. printf
        // '%s' adds no newline and does not read a % in the path as a format, so the mark can be
        // compared with the path as it is.
        writeFile(program, "#!/bin/sh\nprintf '%s' \"$0\" > \"$MORLUNE_TEST_MARK\"\n");
        fs::permissions(program, fs::perms::owner_all);
        writeFile(carriedIcon(paths, "scalable", ".svg"), "<svg/>");
        writeFile(carriedIcon(paths, "48x48", ".png"), "png");
        // A file next to our icon but under another name, to show that the icons are chosen by
        // name and not by folder.
        writeFile(carriedIcon(paths, "48x48", ".png").parent_path() / "other.png", "not ours");
    }
    static fs::path carriedIcon(const InstallPaths& paths, const std::string& size,
                                const std::string& extension) {
        return paths.installedApp() / "Contents" / "Resources" / "icons" / "hicolor" / size /
               "apps" / ("morlune" + extension);
    }
    fs::path menuEntry() const { return temp / "home/.local/share/applications/morlune.desktop"; }
    fs::path autostartEntry() const { return temp / "home/.config/autostart/morlune.desktop"; }
    fs::path theme() const { return temp / "home/.local/share/icons/hicolor"; }

    // The order matters: members are built in the order of declaration, and `system` takes its
    // path from `temp`.
    TempFolder temp;
    TestSystem system{temp.path()};
};

TEST_F(DesktopEntryTest, MenuEntryRunsTheInstalledProgramWhateverItsPathHolds) {
    const struct {
        const char* name;
        const char* applications;
    } cases[] = {
        {"ordinary", "Applications"},
        {"spaces", "My  Apps"},
        {"quotes", "it's \"ours\""},
        {"percent signs", "100% %f %%u"},
        {"shell characters", "a\\b $HOME `id` ;|&<>*?#()~"},
        {"non-ASCII", "应用程序 Café"},
    };
    // The cases share one home, so from the second on the install also has to replace the entry of
    // the case before, which names another path.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InstallPaths paths = pathsIn(c.applications);
        placeApp(paths);
        installDesktopEntry({paths, system});
        const fs::path program = paths.installedApp() / "Contents" / "MacOS" / "morlune";

        auto keys = keysOf(readFile(menuEntry()));
        const auto arguments = execArguments(keys["Exec"]);
        // If Exec were missing, keys["Exec"] would give an empty string and so no arguments. The
        // test has to stop here, because back() on an empty vector is undefined.
        ASSERT_FALSE(arguments.empty());
        EXPECT_EQ(program.string(), arguments.back());
        // Only the stand-in for a program GLib would not find may come before it.
        if (arguments.size() > 1) {
            EXPECT_EQ(std::vector<std::string>({"env", program}), arguments);
        }
        // With the keys checked above taken out, the rest is compared as a whole, so an extra key
        // fails the test just as a missing one does.
        keys.erase("Exec");
        EXPECT_FALSE(keys["Comment"].empty());
        EXPECT_FALSE(keys["Comment[zh_CN]"].empty());
        keys.erase("Comment");
        keys.erase("Comment[zh_CN]");
        EXPECT_EQ((std::map<std::string, std::string>{{"Type", "Application"},
                                                      {"Name", "Morlune"},
                                                      {"Icon", "morlune"},
                                                      {"Categories", "Development;"},
                                                      {"StartupNotify", "false"},
                                                      {"X-Morlune-Installed", "true"}}),
                  keys);

        if (installed("desktop-file-validate")) {
            const auto check = runProgram({"desktop-file-validate", menuEntry()}, temp.path());
            EXPECT_EQ(0, check.status) << check.output;
            EXPECT_EQ("", check.output) << "not even a hint";
        }
        // GLib, which most desktops use to start an entry, starts exactly our program.
        if (installed("gio")) {
            const fs::path mark = temp / "started";
            // A mark left by the previous case would satisfy the wait below before this case's
            // program had run.
            fs::remove(mark);
            ::setenv("MORLUNE_TEST_MARK", mark.c_str(), 1);
            // The variable was set in this process beforehand because runProgram hands its
            // environment to gio, through which it has to reach the script.
            const auto launch = runProgram({"gio", "launch", menuEntry()}, temp.path());
            EXPECT_EQ(0, launch.status) << launch.output;
            // The shell makes the mark before it writes into it.
            EXPECT_TRUE(eventually([&] { return !readFile(mark).empty(); }));
            EXPECT_EQ(program.string(), readFile(mark));
        }
    }
}

TEST_F(DesktopEntryTest, IconsOfTheAppGoIntoTheIconThemeUnderTheEntrysIconName) {
    const InstallPaths paths = pathsIn("Applications");
    placeApp(paths);
    installDesktopEntry({paths, system});
    // treeOf shows a folder as "/" and a file as its contents. The whole tree is compared, so a
    // copied other.png would fail here.
    EXPECT_EQ((std::map<std::string, std::string>{{"48x48", "/"},
                                                  {"48x48/apps", "/"},
                                                  {"48x48/apps/morlune.png", "png"},
                                                  {"scalable", "/"},
                                                  {"scalable/apps", "/"},
                                                  {"scalable/apps/morlune.svg", "<svg/>"}}),
              treeOf(theme()));
}

TEST_F(DesktopEntryTest, AnIconTheUserProtectedStaysAndTheRestIsWrittenAllTheSame) {
    const InstallPaths paths = pathsIn("Applications");
    placeApp(paths);
    // The app's own icon, which the user made read-only.
    const fs::path icon = theme() / "scalable" / "apps" / "morlune.svg";
    writeFile(icon, "<svg/>");
    fs::permissions(icon, fs::perms(0444));
    installDesktopEntry({paths, system});
    // The protected icon has the same contents as the carried one, so the mode is what would give
    // away a replaced file.
    EXPECT_EQ(fs::perms(0444), fs::status(icon).permissions());
    EXPECT_EQ("png", readFile(theme() / "48x48" / "apps" / "morlune.png"));
    EXPECT_TRUE(fs::exists(menuEntry()));
}

// The files of a tree, without its folders: which folders go is the install record's call.
std::map<std::string, std::string> filesOf(std::map<std::string, std::string> tree) {
    std::erase_if(tree, [](const auto& item) { return item.second == "/"; });
    return tree;
}

TEST_F(DesktopEntryTest, UninstallTakesOutOurEntriesAndIconsAndLeavesTheUsers) {
    system.resources = temp / "Resources";
    // Here the applications folder is the resources folder, so placeApp builds the app where the
    // installer takes its payload from.
    const InstallPaths carried{temp / "Resources", temp / "unused", true};
    placeApp(carried);
    // The user's own entries and icons, and a desktop database of theirs.
    writeFile(menuEntry().parent_path() / "editor.desktop", "[Desktop Entry]\nName=Editor\n");
    writeFile(menuEntry().parent_path() / "mimeinfo.cache", "[MIME Cache]\n");
    writeFile(theme() / "48x48" / "apps" / "editor.png", "theirs");
    writeFile(autostartEntry().parent_path() / "chat.desktop", "[Desktop Entry]\nName=Chat\n");
    // Taken after the user's files are written and before the install, so it is the state the
    // uninstall has to bring back.
    const auto before = treeOf(temp / "home");

    const StepContext context{pathsIn("Applications"), system};
    const StepResult result = AppStep(context).install();
    ASSERT_TRUE(result.ok) << result.detail;
    EXPECT_EQ("Installed to " + context.paths.installedApp().string(), shown(result.detail));
    EXPECT_TRUE(fs::exists(menuEntry()));
    EXPECT_TRUE(fs::exists(theme() / "scalable" / "apps" / "morlune.svg"));
    EXPECT_FALSE(fs::exists(autostartEntry())) << "start at login is the user's choice";
    // The user turns start at login on in the app.
    writeFile(autostartEntry(), readFile(menuEntry()) + "X-GNOME-Autostart-enabled=true\n");

    // The app, its entries and its icons are reported together under one name.
    EXPECT_EQ(std::vector<std::string>{"App"}, shown(AppStep(context).uninstall().removed));
    EXPECT_EQ(filesOf(before), filesOf(treeOf(temp / "home")));
    const std::vector<std::string> refresh{menuEntry().parent_path().string()};
    // One install and one uninstall lie behind us, and the two recorded runs name the same menu
    // folder.
    EXPECT_EQ(std::vector({refresh, refresh}), system.runsOf("update-desktop-database"));

    // An icon of ours left behind alone, the very one the installer carries, still counts as
    // the app.
    writeFile(theme() / "48x48" / "apps" / "morlune.png", "png");
    EXPECT_EQ(std::vector<std::string>{"App"}, shown(AppStep(context).uninstall().removed));
    EXPECT_EQ(filesOf(before), filesOf(treeOf(temp / "home")));
}

TEST_F(DesktopEntryTest, DesktopFilesGoWhereTheUsersDesktopLooksForThem) {
    const fs::path real = system.homeFolder, sandbox = temp / "sandbox" / "home";
    const fs::path data = temp / "xdg" / "data", config = temp / "xdg" / "config";
    const struct {
        const char* name;
        Environment variables;
        fs::path data, config;
    } cases[] = {
        {"unset", {}, real / ".local" / "share", real / ".config"},
        {"set to absolute paths",
         {{"XDG_DATA_HOME", data.string() + "/"}, {"XDG_CONFIG_HOME", config.string()}},
         data,
         config},
        {"set to relative paths, which do not count",
         {{"XDG_DATA_HOME", "xdg/data"}, {"XDG_CONFIG_HOME", "xdg/config"}},
         real / ".local" / "share",
         real / ".config"},
        {"sandboxed, which keeps everything under the sandbox's home",
         {{"XDG_DATA_HOME", data.string()},
          {"XDG_CONFIG_HOME", config.string()},
          {"MORLUNE_INSTALL_ROOT", (temp / "sandbox").string()}},
         sandbox / ".local" / "share",
         sandbox / ".config"},
    };
    const MachineLocations machine = machineIn(temp.path());
    fs::create_directories(machine.applications);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(data);
        fs::create_directories(config);
        // The variables have to be in place before resolve, which is given `system` to find the
        // folders. In the first set the data folder ends in a slash, and the expected paths are
        // the same as without it.
        system.variables = c.variables;
        const InstallPaths paths = InstallPaths::resolve(system, machine);
        placeApp(paths);
        const fs::path program = paths.installedApp() / "Contents" / "MacOS" / "morlune";
        const fs::path menu = c.data / "applications" / "morlune.desktop";
        const fs::path icon = c.data / "icons" / "hicolor" / "scalable" / "apps" / "morlune.svg";
        const fs::path autostart = c.config / "autostart" / "morlune.desktop";
        writeFile(autostart, desktopEntry("/moved/away", true));

        installDesktopEntry({paths, system});
        EXPECT_EQ(desktopEntry(program), readFile(menu));
        EXPECT_TRUE(fs::exists(icon));
        EXPECT_EQ(desktopEntry(program, true), readFile(autostart));

        EXPECT_TRUE(removeDesktopEntry({paths, system}).found);
        EXPECT_FALSE(fs::exists(menu));
        EXPECT_FALSE(fs::exists(icon));
        EXPECT_FALSE(fs::exists(autostart));
        // The folders the user named stay, without a file of ours (which folders the install
        // made inside them go is the install record's call).
        EXPECT_TRUE(filesOf(treeOf(data)).empty());
        EXPECT_TRUE(filesOf(treeOf(config)).empty());
        // The cases share the machine's applications folder, so the app is cleared away for the
        // next one.
        fs::remove_all(paths.installedApp());
    }
}

TEST_F(DesktopEntryTest, AnAppPathThatIsNotUtf8GetsNoEntryAndNoIcon) {
    system.resources = temp / "Resources";
    placeApp({temp / "Resources", temp / "unused", true});
    // The bytes ff and fe never occur in UTF-8. The app itself is still installed and the message
    // is the ordinary one, but nothing at all appears under ~/.local, so the command is not
    // written either.
    const StepContext context{pathsIn("Apps \xff\xfe"), system};
    const StepResult result = AppStep(context).install();
    EXPECT_TRUE(result.ok) << result.detail;
    EXPECT_EQ("Installed to " + context.paths.installedApp().string(), shown(result.detail));
    EXPECT_TRUE(fs::exists(context.paths.installedApp() / "Contents" / "MacOS" / "morlune"));
    EXPECT_FALSE(fs::exists(temp / "home" / ".local"));
}

TEST_F(DesktopEntryTest, ReinstallFollowsTheAppAndKeepsTheUsersStartAtLoginChoice) {
    const struct {
        const char* name;
        // Three states: no value means that no start-at-login entry exists, while true and false
        // are both written into one. A reinstall must not turn "off" into "absent" or "on".
        std::optional<bool> enabled;
    } cases[] = {{"never turned on", std::nullopt},
                 {"turned on", true},
                 {"turned off in the desktop's settings", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(temp / "home");
        const InstallPaths before = pathsIn("Old"), after = pathsIn("New place");
        placeApp(before);
        placeApp(after);
        installDesktopEntry({before, system});
        const fs::path old = before.installedApp() / "Contents" / "MacOS" / "morlune";
        if (c.enabled) writeFile(autostartEntry(), desktopEntry(old, c.enabled));
        writeFile(autostartEntry().parent_path() / "chat.desktop", "theirs");

        installDesktopEntry({after, system});
        const fs::path moved = after.installedApp() / "Contents" / "MacOS" / "morlune";
        EXPECT_EQ(desktopEntry(moved), readFile(menuEntry()));
        EXPECT_EQ(c.enabled ? desktopEntry(moved, c.enabled) : "", readFile(autostartEntry()));
        // The full list of names shows that no entry appeared unasked and that no stray file
        // stayed beside the user's.
        const auto kept = c.enabled ? std::vector<std::string>{"chat.desktop", "morlune.desktop"}
                                    : std::vector<std::string>{"chat.desktop"};
        EXPECT_EQ(kept, namesIn(autostartEntry().parent_path()));
    }
}

TEST_F(DesktopEntryTest, EntriesOfTheUsersOwnUnderOurNameAreLeftAlone) {
    const InstallPaths paths = pathsIn("Applications");
    placeApp(paths);
    // The file name is ours, but the X-Morlune-Installed key that our entries carry is absent.
    const std::string own = "[Desktop Entry]\nType=Application\nName=My Morlune\nExec=morlune\n";
    writeFile(menuEntry(), own);
    writeFile(autostartEntry(), own);
    installDesktopEntry({paths, system});
    EXPECT_TRUE(removeDesktopEntry({paths, system}).found) << "the icons were ours";
    EXPECT_EQ(own, readFile(menuEntry()));
    EXPECT_EQ(own, readFile(autostartEntry()));
}

TEST_F(DesktopEntryTest, ADesktopThatCannotTakeTheEntryLeavesTheAppStepAsItIs) {
    system.resources = temp / "Resources";
    placeApp({temp / "Resources", temp / "unused", true});
    const StepContext context{pathsIn("Applications"), system};
    // Plain files where the entry's and the icons' folders belong.
    writeFile(temp / "home" / ".local" / "share" / "applications", "");
    writeFile(theme(), "");
    const StepResult result = AppStep(context).install();
    EXPECT_TRUE(result.ok);
    // The message is compared in full, so a note about the entry or icons that could not be
    // written would fail here.
    EXPECT_EQ("Installed to " + context.paths.installedApp().string(), shown(result.detail));
    EXPECT_EQ(std::vector<std::string>{"App"}, shown(AppStep(context).uninstall().removed));
    EXPECT_TRUE(fs::is_regular_file(theme()));
}

// `morlune` in ~/.local/bin runs the installed program, wherever it lies; the user's own command
// of that name stays, and the uninstall takes ours out with the folder the install made for it.
TEST_F(DesktopEntryTest, TheCommandOnPathRunsTheInstalledProgramAndGoesWithTheApp) {
    system.resources = temp / "Resources";
    placeApp({temp / "Resources", temp / "unused", true});
    const fs::path command = temp / "home/.local/bin/morlune";
    for (const char* applications :
         {"Applications", "it's \"ours\"", "a\\b $HOME `id` ;|&<>*?#()~"}) {
        SCOPED_TRACE(applications);
        const InstallPaths paths = pathsIn(applications);
        const auto before = treeOf(temp / "home");
        const StepContext context{paths, system};
        ASSERT_TRUE(AppStep(context).install().ok);
        EXPECT_EQ(fs::perms(0755), fs::status(command).permissions() & fs::perms::mask);
        const fs::path mark = temp / "started";
        fs::remove(mark);
        ::setenv("MORLUNE_TEST_MARK", mark.c_str(), 1);
        EXPECT_EQ(0, runProgram({command.string(), "list"}, temp.path()).status);
        // Read without waiting, unlike after gio: the command must not return before the program
        // has written its mark. The mark must also hold the installed path and not that of the
        // command.
        EXPECT_EQ((paths.installedApp() / "Contents/MacOS/morlune").string(), readFile(mark));

        (void)AppStep(context).uninstall();
        EXPECT_FALSE(fs::exists(command));
        EXPECT_EQ(filesOf(before), filesOf(treeOf(temp / "home")));
        // filesOf ignores folders, so this one is removed by hand to let the next round start
        // without it.
        fs::remove_all(temp / "home/.local/bin");
    }
    // The user's own command under our name, and a link there, are theirs.
    const InstallPaths paths = pathsIn("Applications");
    writeFile(command, "#!/bin/sh\necho mine\n");
    // The first round has a plain file in place, the second a link whose target does not exist, so
    // a check that follows links would take the name for free.
    for (const bool link : {false, true}) {
        if (link) {
            fs::remove(command);
            fs::create_symlink(temp / "elsewhere", command);
        }
        const auto before = treeOf(temp / "home");
        const StepContext context{paths, system};
        ASSERT_TRUE(AppStep(context).install().ok);
        // Other files do change on install, so this entry alone is compared. at() throws if it is
        // gone, which fails the test as well.
        EXPECT_EQ(before.at(".local/bin/morlune"), treeOf(temp / "home").at(".local/bin/morlune"));
        (void)AppStep(context).uninstall();
        EXPECT_EQ(before.at(".local/bin/morlune"), treeOf(temp / "home").at(".local/bin/morlune"));
    }
}

}  // namespace
}  // namespace morlune::test
