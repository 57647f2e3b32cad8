/*
 * Drives a ChangeLog over a temporary folder and checks what it hands back. Calls pass from the
 * log through NoProcesses to a TestSystem, so files really change inside the folder while tools
 * are answered by a callback and process requests go nowhere. The table rows share one log: after
 * each act the body compares take(), created() and the announcements gathered in told with the
 * row, then resets the log, told and the folders. Another test follows tool runs and process
 * requests into actions, and the last merges Changes values without a log.
 */
#include "domain/ChangeLog.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/TempFolder.h"
#include "support/TestSystem.h"

namespace morlune::test {
namespace {

// Processes are only pretended to: the log notes what it was asked, nothing is signalled.
class NoProcesses : public PassThroughSystem {
  public:
    using PassThroughSystem::PassThroughSystem;
    // Both must swallow the request: the process test passes pid 0, and a kill() with that pid
    // would signal the test's own process group.
    void terminate(const RunningProgram&) override {}
    void forceTerminate(const RunningProgram&) override {}
};

class ChangeLogTest : public testing::Test {
  protected:
    ChangeLogTest() {
        writeFile(home / "existing" / "old", "the user's");
        // Tools count as started and successful by default, so the log has a reason to note them;
        // the process test later swaps in another answer.
        machine.onTool = [](const std::string&, const std::vector<std::string>&) {
            return ToolRun{.started = true, .exitStatus = 0, .output = {}};
        };
        // Keeps each announcement as one string in the order the log gave its paths, so a row can
        // check both the grouping and the order. Making home/a/b when home/a is missing too is a
        // single call, "home/a/b home/a", with the deeper folder first.
        log.setBeforeCreating([this](const std::vector<fs::path>& paths) {
            std::string call;
            for (const auto& path : paths) call += (call.empty() ? "" : " ") + relative(path);
            told.push_back(call);
        });
    }

    // Works on the text of the path alone, so it also serves items that a row has since removed or
    // moved away, such as home/.tool.installing.
    std::string relative(const fs::path& path) const {
        return path.lexically_relative(temp.path()).string();
    }
    // Takes any range of paths and keeps its order. For a single fs::path the overload above wins,
    // being no template; this matters because a path is itself a range of paths, and the call in
    // the loop would otherwise recurse without end.
    std::vector<std::string> relative(const auto& paths) const {
        std::vector<std::string> names;
        for (const auto& path : paths) names.push_back(relative(path));
        return names;
    }

    // The order of these members matters: each is built from those above it, machine on temp,
    // processes on machine, log on processes and home. They are destroyed in reverse, so the
    // folder outlasts everything that refers to it.
    TempFolder temp;
    const fs::path home = temp / "home";
    TestSystem machine{temp.path()};
    NoProcesses processes{machine};
    ChangeLog log{processes, {home}};
    std::vector<std::string> told;  // each call of beforeCreating, its paths joined by spaces
};

// What each kind of call notes: the paths it changed, as the user knows them, each once in the
// order first changed; what it created below the home; and what it announced before creating.
TEST_F(ChangeLogTest, NotesWhatEachCallChangedCreatedAndAnnounced) {
    using Paths = std::vector<std::string>;
    // The expected paths are relative to the temporary folder, not to the home, so that a row can
    // also name something outside the home, such as "elsewhere".
    const struct {
        const char* name;
        std::function<void()> act;
        Paths changed, created, told, backups;
    } cases[] = {
        {.name = "new folders, then a document in them: each announced before it is made",
         .act =
             [&] {
                 (void)log.makeFolder(home / "a" / "b");
                 (void)log.writeFileAtomically(home / "a" / "b" / "c.json", "{}");
             },
         .changed = {"home/a", "home/a/b", "home/a/b/c.json"},
         .created = {"home/a", "home/a/b", "home/a/b/c.json"},
         .told = {"home/a/b home/a", "home/a/b/c.json"},
         .backups = {}},
        {.name = "a script put in place by name: not announced, it goes by name",
         .act =
             [&] {
                 (void)log.makeFolder(home / "hooks");
                 (void)log.replaceFile(home / "hooks" / "s.sh", "#!/bin/sh\n", fs::perms(0755));
             },
         .changed = {"home/hooks", "home/hooks/s.sh"},
         .created = {"home/hooks", "home/hooks/s.sh"},
         .told = {"home/hooks"},
         .backups = {}},
        {.name = "a script replaced in an existing folder: nothing to announce",
         .act = [&] { (void)log.replaceFile(home / "existing" / "old", "new", fs::perms(0644)); },
         .changed = {"home/existing/old"},
         .created = {},
         .told = {},
         .backups = {}},
        {.name = "an existing folder made again: no change",
         .act = [&] { (void)log.makeFolder(home / "existing"); },
         .changed = {},
         .created = {},
         .told = {},
         .backups = {}},
        {.name = "a folder made outside the home: a change, not the install's creation",
         .act = [&] { (void)log.makeFolder(temp / "elsewhere"); },
         .changed = {"elsewhere"},
         .created = {},
         .told = {},
         .backups = {}},
        {.name = "a failed call: announced, but nothing noted",
         .act = [&] { (void)log.writeFileAtomically(home / "existing" / "old" / "x.json", "{}"); },
         .changed = {},
         .created = {},
         .told = {"home/existing/old/x.json"},
         .backups = {}},
        {.name = "a backup: the user's data, not the install's creation",
         .act = [&] { (void)log.writeNewFile(home / "existing" / "old.backup", "the user's"); },
         .changed = {},
         .created = {},
         .told = {},
         .backups = {"home/existing/old.backup"}},
        {.name = "an attribute removed: a change of its item",
         .act = [&] { log.removeAttribute(home / "existing" / "old", "user.quarantine"); },
         .changed = {"home/existing/old"},
         .created = {},
         .told = {},
         .backups = {}},
        {.name = "the same path changed again: noted once, where first changed",
         .act =
             [&] {
                 (void)log.setMode(home / "existing" / "old", fs::perms(0600));
                 (void)log.setMode(home / "existing", fs::perms(0700));
                 (void)log.remove(home / "existing" / "old", home);
             },
         .changed = {"home/existing/old", "home/existing"},
         .created = {},
         .told = {},
         .backups = {}},
        {.name = "an item made under its staged name and swapped in: known by its own name",
         .act =
             [&] {
                 (void)log.makeFolder(home / ".tool.installing" / "bin");
                 (void)log.move(home / ".tool.installing", home / "tool");
             },
         .changed = {"home/tool"},
         .created = {"home/.tool.installing", "home/.tool.installing/bin", "home/tool"},
         .told = {"home/.tool.installing/bin home/.tool.installing"},
         .backups = {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        // Taken before created() is read: what was created is expected to outlive take(), which
        // hands over only the changes.
        const Changes changes = log.take();
        EXPECT_EQ(c.changed, relative(changes.paths));
        EXPECT_EQ(c.backups, relative(changes.backups));
        EXPECT_TRUE(changes.actions.empty());
        EXPECT_EQ(c.created, relative(log.created()));
        EXPECT_EQ(c.told, told);
        // A second take() right after the first must find nothing, or one change would be reported
        // twice.
        EXPECT_FALSE(log.take().any()) << "taken, the changes start afresh";
        // Since created() survives take(), it has to be cleared here, or a row would also see the
        // folders created by the rows before it.
        log.clear();
        told.clear();
        // Rows change modes, remove the old file and leave new folders, so the whole home is
        // rebuilt rather than repaired. "elsewhere" lies beside the home and needs its own
        // removal.
        fs::remove_all(home);
        fs::remove_all(temp / "elsewhere");
        writeFile(home / "existing" / "old", "the user's");
    }
}

// Of the six calls, two leave an entry: the first tccutil run and the request to quit. The forced
// quit of the same app adds no second "quit" line, and the codesign query, the missing app and the
// last tool run add none at all.
TEST_F(ChangeLogTest, NotesWhatWasDoneToOtherProcessesOnceAndOnlyWhatHappened) {
    // The action names the bundle, not the program inside it: this executable is expected to
    // appear as "quit /Applications/Morlune.app".
    const RunningProgram app{
        .pid = 0, .executable = "/Applications/Morlune.app/Contents/MacOS/morlune", .handle = {}};
    const MachineLocations tools = machineIn(temp.path());
    (void)log.askTool(tools.codesign, {"-d", "-r-", "x"});
    (void)log.runTool(tools.tccutil, {"reset", "All", "com.example.morlune"});
    log.terminate(app);
    log.forceTerminate(app);
    (void)log.launch(temp / "Missing.app/Contents/MacOS/morlune", {});
    // From here a tool run answers with a default ToolRun, which the log has to take as a tool
    // that never ran, so "reset All other" must be missing below.
    machine.onTool = [](const std::string&, const std::vector<std::string>&) { return ToolRun{}; };
    (void)log.runTool(tools.tccutil, {"reset", "All", "other"});

    const Changes changes = log.take();
    // The outer parentheses keep the preprocessor from taking the commas inside the braces as
    // separators between macro arguments.
    EXPECT_EQ((std::vector<std::string>{
                  "run " + tools.tccutil.string() + " reset All com.example.morlune",
                  "quit /Applications/Morlune.app",
              }),
              changes.actions)
        << "codesign only reads; an app that could not start and a tool that could not run "
           "changed nothing";
    EXPECT_TRUE(changes.paths.empty());
}

TEST(Changes, AddingKeepsTheFirstOrderAndEachItemOnce) {
    Changes first{.paths = {"a", "b"}, .backups = {}, .actions = {"quit x"}};
    // Each list is merged on its own: "b" and "quit x" are already there and keep their first
    // places, while "c" and "launch x" go to the end, giving a, b, c and quit x, launch x.
    first.add({.paths = {"b", "c"}, .backups = {"a.backup"}, .actions = {"quit x", "launch x"}});
    EXPECT_EQ((std::vector<fs::path>{"a", "b", "c"}), first.paths);
    EXPECT_EQ((std::vector<fs::path>{"a.backup"}), first.backups);
    EXPECT_EQ((std::vector<std::string>{"quit x", "launch x"}), first.actions);
    EXPECT_FALSE(Changes{}.any());
    // A backup alone is enough for any(), even with no path changed and no action taken.
    EXPECT_TRUE((Changes{.paths = {}, .backups = {"b"}, .actions = {}}).any());
}

}  // namespace
}  // namespace morlune::test
