/*
 * Drives InstallerCore against a home inside a temporary folder and checks that an uninstall gives
 * back what was there before the install. The usual path is to arrange a home, take a snapshot,
 * run install and uninstall through a chain of System wrappers, and compare a second snapshot with
 * the first. The wrappers can cut a run short at a chosen change, refuse an operation, or watch
 * what gets created before the record on disk names it. Other tests take away something the
 * uninstall leans on, such as the record, the kept originals or an unchanged config, and pin down
 * what then stays and what is reported. Paths and systems belong to the fixture, so a loop over
 * cases has to clear what the previous case left.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <set>
#include <tuple>

#include <nlohmann/json.hpp>

#include "core/InstallerCore.h"
#include "domain/InstallRecord.h"
#include "platform/IsBelow.h"
#include "platform/PassThroughSystem.h"
#include "support/FaultySystem.h"
#include "support/KillSwitch.h"
#include "support/Language.h"
#include "support/TempFolder.h"
#include "support/TestSystem.h"
#include "support/TreeSnapshot.h"

namespace morlune::test {
namespace {

// The systems form a chain: a call enters at `system`, passes through `faults` and ends at
// `machine`. Each holds on to the one declared before it, so the order of the members is also the
// order they must be built in.
class HomeRoundTrip : public testing::Test {
  protected:
    HomeRoundTrip() {
        machine.resources = MORLUNE_RESOURCES;  // the payload the build carries
        fs::create_directories(paths.applications);
        fs::create_directories(paths.home);
    }
    // `relative` must not start with a slash: joining an absolute path would drop the home and
    // point at the real disk.
    fs::path home(const fs::path& relative) const { return paths.home / relative; }
    void folder(const fs::path& relative) const { fs::create_directories(home(relative)); }
    // The mode is set after the write, so the process's umask has no say in it. Callers name files
    // in folders that do not exist yet and count on writeFile to make them.
    void file(const fs::path& relative, const std::string& content, fs::perms mode) const {
        writeFile(home(relative), content);
        fs::permissions(home(relative), mode);
    }
    // A failed ASSERT returns from this helper only, after the first bad step; the calling test is
    // marked failed but runs on to its own checks.
    void installAllWell(InstallerCore& core) {
        for (const auto& result : core.install([](InstallStep) {}).steps())
            ASSERT_TRUE(result.ok) << result.detail;
    }

    // Declared first and so destroyed last: the folder outlives the systems that work inside it.
    TempFolder temp;
    TestSystem machine{temp.path()};
    FaultySystem faults{machine};
    KillSwitch system{faults};
    // Applications and home are siblings below one folder, so nothing written to the applications
    // folder shows up in a snapshot of the home.
    InstallPaths paths{.applications = temp / "sbx" / "Applications",
                       .home = temp / "sbx" / "home",
                       .isSandboxed = true,
                       .machine = machineIn(temp.path())};
};

// Mode 0600, for settings that only their owner may read; plainFile below adds read for group and
// others, 0644.
constexpr auto privateFile = fs::perms::owner_read | fs::perms::owner_write;
constexpr auto plainFile = privateFile | fs::perms::group_read | fs::perms::others_read;

TEST_F(HomeRoundTrip, InstallThenUninstallLeavesEveryHomeAsItWas) {
    const std::string icon = "<svg>the user's own</svg>";
    // The arrange functions only capture the fixture here; they run later, in the loop, once the
    // home has been emptied.
    const struct {
        const char* name;
        std::function<void()> arrange;
        // Left out by the cases that install once. A second install meets files the first one
        // already changed, and must not take those for the user's originals, or the uninstall
        // would give back a wired config.
        int installs = 1;
    } homes[] = {
        {"nothing before", [] {}},
        {"nothing before, installed twice", [] {}, 2},
        {"empty folders of the desktop before",
         [&] {
             // The install puts files into folders like these, and they are empty again once those
             // files go. They were here first, so being empty is no reason to remove them.
             folder(".config/autostart");
             folder(".local/share/applications");
             folder(".local/share/icons/hicolor/scalable/apps");
         }},
        {"Codex and an editor present",
         [&] {
             folder(".codex");
             folder(".vscode");
         }},
        {"config files of the user's own",
         [&] {
             // Sorted keys, two-space indentation and a final newline are also what dump(2) plus a
             // newline would write. The point of this case is the user's own Stop hook, which has
             // to survive beside the installer's.
             file(".claude/settings.json",
                  "{\n  \"hooks\": {\n    \"Stop\": [\n      {\n        \"hooks\": [\n"
                  "          {\n            \"command\": \"say done\",\n"
                  "            \"type\": \"command\"\n          }\n        ]\n      }\n"
                  "    ]\n  },\n  \"model\": \"opus\"\n}\n",
                  privateFile);
             file(".codex/hooks.json", "{\n  \"x\": 1\n}\n", plainFile);
             file(".vscode/extensions/extensions.json",
                  R"([{"identifier":{"id":"acme.tool"},"version":"2.0.0"}])", plainFile);
             // The status script goes into this folder, which must outlast the script's removal
             // because it was here, empty, before.
             folder(".claude/hooks");
         }},
        {"every other agent present, with nothing in its folder",
         [&] {
             for (const char* agent : {".gemini", ".copilot", ".qwen", ".config/opencode"})
                 folder(agent);
         }},
        {"every other agent's files of the user's own, formatted their way, installed twice",
         [&] {
             // Theirs is a four-space layout with "theme" ahead of "hooks" and the hook table on
             // one line; parsing and dumping it again would sort the keys and spread the table
             // out.
             file(".gemini/settings.json",
                  "{\n    \"theme\": \"GitHub\",\n    \"hooks\": {\"AfterAgent\": [{\"hooks\": "
                  "[{\"type\": \"command\", \"command\": \"notify-send done\"}]}]}\n}\n",
                  privateFile);
             file(".qwen/settings.json", "{\"model\": {\"name\": \"qwen3-coder\"}}", plainFile);
             file(".copilot/hooks/mine.json", "{\"version\": 1, \"hooks\": {}}\n", plainFile);
             file(".config/opencode/plugins/theirs.js", "export const Theirs = async () => ({});\n",
                  plainFile);
         },
         2},
        {"desktop files of the user's own under our names",
         [&] {
             // The installer uses these very names, so the user's content has to be set aside and
             // come back, with its mode, rather than be deleted as the installer's.
             file(".local/share/icons/hicolor/scalable/apps/morlune.svg", icon, privateFile);
             file(".local/share/icons/hicolor/48x48/apps/morlune.png", "PNG", plainFile);
             file(".local/share/applications/morlune.desktop",
                  "[Desktop Entry]\nName=Mine\nExec=true\n", plainFile);
         }},
        {"config files formatted the user's way, installed twice",
         [&] {
             file(".claude/settings.json",
                  "{\n    \"model\": \"opus\",\n    \"env\": {\"NAME\": \"caf\\u00e9\"},\n"
                  "    \"ratio\": 1e2\n}\n",
                  privateFile);
             file(".codex/hooks.json", "{ }\n", plainFile);
             file(".vscode/extensions/extensions.json", "[ ]\n", plainFile);
         },
         2},
        {"a settings file kept in dotfiles and linked into place",
         [&] {
             // Here the folder is the link, not the file: .claude/settings.json resolves to
             // dotfiles/claude/settings.json, and whatever the install puts in .claude lands in
             // the dotfiles folder and has to leave it again.
             file("dotfiles/claude/settings.json", "{\"b\": 1,   \"a\": [1,2]}", privateFile);
             fs::create_symlink("dotfiles/claude", home(".claude"));
         }},
        // Structures the install fills and the uninstall empties again, and files an agent
        // reads as empty: the uninstall gives back the bytes themselves.
        {"an event with no groups",
         [&] { file(".claude/settings.json", R"({"hooks":{"Stop":[]}})", privateFile); }},
        {"a hook table with no events",
         [&] { file(".claude/settings.json", "{\"hooks\": {}}\n", privateFile); }},
        {"a group with no entries",
         [&] {
             file(".claude/settings.json", R"({"hooks":{"Stop":[{"hooks":[]}]}})", privateFile);
         }},
        {"the hook table twice",
         [&] {
             // A parsed object holds a key once, so text written from the parse has lost one of
             // the two tables.
             file(".claude/settings.json", R"({"hooks":{"Stop":[]},"model":"opus","hooks":{}})",
                  privateFile);
         }},
        {"config files of no bytes",
         [&] {
             // No bytes is not valid JSON, yet the install has to succeed on it, and the uninstall
             // must leave an empty file, neither "{}" nor no file at all.
             file(".claude/settings.json", "", privateFile);
             file(".codex/hooks.json", "", plainFile);
         }},
        {"links of the user's under our names",
         [&] {
             file("dotfiles/morlune.svg", icon, plainFile);
             folder(".local/share/icons/hicolor/scalable/apps");
             // A relative target counts from the folder the link is in: six levels up from
             // .local/share/icons/hicolor/scalable/apps is the home. The link further down uses an
             // absolute target, so both kinds are covered.
             fs::create_symlink("../../../../../../dotfiles/morlune.svg",
                                home(".local/share/icons/hicolor/scalable/apps/morlune.svg"));
             // A link to an entry that even carries our mark is still the user's link.
             file("dotfiles/morlune.desktop", "[Desktop Entry]\nX-Morlune-Installed=true\n",
                  plainFile);
             folder(".local/share/applications");
             fs::create_symlink(home("dotfiles/morlune.desktop"),
                                home(".local/share/applications/morlune.desktop"));
         }},
    };
    for (const auto& c : homes) {
        SCOPED_TRACE(c.name);
        // Removes links themselves and not what they point to, and takes along any record a failed
        // case left, which would otherwise steer the next case's uninstall.
        fs::remove_all(paths.home);
        fs::create_directories(paths.home);
        c.arrange();
        const auto before = snapshotOf(paths.home);

        InstallerCore core(paths, system);
        for (int run = 0; run < c.installs; ++run) installAllWell(core);
        // Guards against an empty success: an install that did nothing would pass the comparison
        // of snapshots below.
        EXPECT_TRUE(fs::exists(home(".claude/hooks/morlune-status.sh")));
        const Uninstalled uninstalled = core.uninstall();
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(uninstalled.failed.empty()) << uninstalled.failed.front();
        EXPECT_EQ(before, snapshotOf(paths.home));
    }
}

// Killed before a change to the disk, or in the middle of a write (its temporary file left where
// the writer made it, also where a link at the file's name leads), in a home with its configs in
// place or linked into a dotfiles folder. A kill mid-write is a kill before any other change.
TEST_F(HomeRoundTrip, AKillAnywhereFollowedByNormalRunsEndsInTheHomeAsItWas) {
    const struct {
        const char* name;
        std::function<void()> arrange;
        // Which kinds of kill to try on this home: true stops inside a write, false between two
        // changes.
        std::vector<bool> midWrite;
    } homes[] = {
        {"configs in place",
         [&] {
             folder(".codex");
             folder(".vscode");
             file(".claude/settings.json", "{\n    \"model\": \"opus\"\n}\n", privateFile);
         },
         {false, true}},
        {"configs linked into dotfiles",
         [&] {
             folder(".vscode");
             file("dotfiles/claude-settings.json", "{\n    \"model\": \"opus\"\n}\n", privateFile);
             file("dotfiles/codex-hooks.json", "{\n  \"x\": 1\n}\n", plainFile);
             folder(".claude");
             folder(".codex");
             fs::create_symlink("../dotfiles/claude-settings.json", home(".claude/settings.json"));
             fs::create_symlink("../dotfiles/codex-hooks.json", home(".codex/hooks.json"));
         },
         {true}},
    };
    for (const auto& h : homes) {
        SCOPED_TRACE(h.name);
        // Rebuilds the same home before each kill, so that the one `before` snapshot holds for all
        // of them.
        const auto arrange = [&] {
            fs::remove_all(paths.home);
            fs::create_directories(paths.home);
            h.arrange();
        };
        arrange();
        const auto before = snapshotOf(paths.home);
        // How many changes to the disk a whole install and a whole uninstall make.
        int installChanges = 0, uninstallChanges = 0;
        {
            // An undisturbed round trip comes first, to learn how many points there are to kill
            // at. The counter runs on across runs, hence the differences: from 10 at the start to
            // 40 after the install and 60 after the uninstall gives 30 and 60 - 10 - 30 = 20.
            InstallerCore core(paths, system);
            const int start = system.changes();
            installAllWell(core);
            installChanges = system.changes() - start;
            ASSERT_TRUE(core.uninstall().failed.empty());
            uninstallChanges = system.changes() - start - installChanges;
            // Stops the test here, since kills prove nothing if even an undisturbed run does not
            // restore the home.
            ASSERT_EQ(before, snapshotOf(paths.home));
        }
        for (const bool midWrite : h.midWrite) {
            SCOPED_TRACE(midWrite ? "killed mid-write" : "killed between changes");
            // The core is built before the switch is armed, so the count covers the run alone.
            const auto killed = [&](const std::function<void(InstallerCore&)>& run, int after) {
                InstallerCore core(paths, system);
                system.killAfter(after);
                system.killMidWrite(midWrite);
                try {
                    run(core);
                } catch (const Killed&) {
                }
                // The switch is shared with the normal runs that follow, so it is disarmed whether
                // or not the run was cut short.
                system.killAfter(-1);
                system.killMidWrite(false);
            };
            // 0 kills before the first change. With 30 changes the last value is 29, just before
            // the final one; 30 would let the run finish.
            for (int after = 0; after < installChanges; ++after) {
                SCOPED_TRACE("install killed after " + std::to_string(after) + " changes");
                arrange();
                killed([](InstallerCore& core) { (void)core.install([](InstallStep) {}); }, after);
                // A new core stands for a new process: it knows only what the killed run left on
                // disk.
                InstallerCore core(paths, system);
                installAllWell(core);
                EXPECT_TRUE(core.uninstall().failed.empty());
                EXPECT_EQ(before, snapshotOf(paths.home));
            }
            // No install comes between here: a second uninstall alone has to finish what the
            // killed one began, even where part of the record's work is already done.
            for (int after = 0; after < uninstallChanges; ++after) {
                SCOPED_TRACE("uninstall killed after " + std::to_string(after) + " changes");
                arrange();
                {
                    InstallerCore core(paths, system);
                    installAllWell(core);
                }
                killed([](InstallerCore& core) { (void)core.uninstall(); }, after);
                InstallerCore core(paths, system);
                EXPECT_TRUE(core.uninstall().failed.empty());
                EXPECT_EQ(before, snapshotOf(paths.home));
            }
        }
    }
}

// The disk as a power cut would leave it: at each flush it reads the record then on disk, and
// notes every folder or config document a run goes on to create below the home that this flushed
// record does not name. The record and its folder are the exception: they hold the record.
class PowerCutWitness final : public PassThroughSystem {
  public:
    // Takes the place of the system under the core and forwards what it sees, so the install
    // really happens while it is being watched.
    PowerCutWitness(System& target, InstallPaths paths)
        : PassThroughSystem(target), paths_(std::move(paths)) {}

    // The flush goes first, so the record read afterwards is one that would survive the cut. With
    // no record to load an empty one is used, and whatever is created next then counts as
    // unrecorded.
    void makeDurable() override {
        PassThroughSystem::makeDurable();
        flushed_ = InstallRecord::load(*this, paths_).value_or(InstallRecord{});
    }
    // The check has to come before the folder is made: afterwards the path exists and the walk in
    // witness() would end at once. The same goes for the write below.
    Status makeFolder(const fs::path& path) override {
        witness(path);
        return PassThroughSystem::makeFolder(path);
    }
    Status writeFileAtomically(const fs::path& path, const std::string& bytes) override {
        witness(path);
        return PassThroughSystem::writeFileAtomically(path, bytes);
    }

    // Stays empty when the install keeps the order: record, flush, then create.
    std::vector<fs::path> unrecorded;

  private:
    // Walks up from the path through what does not exist yet, as creating it may create its
    // parents too. For ~/.claude/hooks/x.sh with only ~/.claude there, it looks at x.sh and hooks
    // and stops at .claude. A file that already exists is being rewritten, not created, and is not
    // noted.
    void witness(const fs::path& path) {
        const fs::path record = InstallRecord::location(paths_);
        for (fs::path item = path; isBelow(item, paths_.home) && !exists(item);
             item = item.parent_path())
            if (item != record && item != record.parent_path() && !flushed_.holds(item))
                unrecorded.push_back(item);
    }

    InstallPaths paths_;
    // Empty until the first flush, so something created before any flush is noted too.
    InstallRecord flushed_;
};

TEST_F(HomeRoundTrip, WhatAnInstallCreatesIsInTheFlushedRecordBeforeItIs) {
    const struct {
        const char* name;
        std::function<void()> arrange;
    } homes[] = {
        {"nothing before", [] {}},
        {"Codex, two editors and settings of the user's",
         [&] {
             folder(".codex");
             folder(".vscode");
             folder(".cursor");
             file(".claude/settings.json", "{\"model\": \"opus\"}\n", privateFile);
         }},
    };
    for (const auto& home : homes) {
        SCOPED_TRACE(home.name);
        fs::remove_all(paths.home);
        fs::create_directories(paths.home);
        home.arrange();
        // Made anew for each case, since flushed_ and unrecorded must not carry over from the last
        // home.
        PowerCutWitness witness(system, paths);
        InstallerCore core(paths, witness);
        installAllWell(core);
        // Compared with an empty list rather than tested for emptiness, so a failure shows the
        // paths.
        EXPECT_EQ(std::vector<fs::path>{}, witness.unrecorded);
    }
}

// Each step names, ahead of any run, the user's files it rewrites (whose originals are kept) and
// the places it reaches (which root's check of the trees looks at): what it changes in a home
// where every agent and editor holds files of the user's is among them.
TEST_F(HomeRoundTrip, EachStepNamesTheFilesItRewritesAndThePlacesItReaches) {
    file(".claude/settings.json", "{\"model\": \"opus\"}\n", privateFile);
    file(".codex/hooks.json", "{\"x\": 1}\n", plainFile);
    file(".gemini/settings.json", "{\"theme\": \"GitHub\"}\n", privateFile);
    file(".qwen/settings.json", "{}\n", plainFile);
    for (const char* agent : {".copilot", ".config/opencode"}) folder(agent);
    for (const char* editor : {".vscode", ".cursor"})
        file(fs::path(editor) / "extensions/extensions.json", "[]\n", plainFile);
    // Collected before the install, so that files it creates itself are not taken for the user's.
    std::set<fs::path> usersFiles;
    for (const auto& entry : fs::recursive_directory_iterator(paths.home))
        if (entry.is_regular_file()) usersFiles.insert(entry.path());

    // Filled in before the core runs. The rows must stay in the order the core reports its steps,
    // as they are paired by index further down.
    const struct {
        const char* step;
        std::vector<fs::path> configFiles;
        std::vector<fs::path> places;
    } steps[] = {
        {"app", AppStep::configFiles(paths), AppStep::placesReached(system, paths)},
        {"hooks", HooksStep::configFiles(paths), HooksStep::placesReached(system, paths)},
        {"extensions", ExtensionsStep::configFiles(paths),
         ExtensionsStep::placesReached(system, paths)},
    };
    // At one of the places, below one, or on the way to one.
    const auto reached = [](const fs::path& changed, const std::vector<fs::path>& places) {
        return std::any_of(places.begin(), places.end(), [&changed](const fs::path& place) {
            return changed == place || isBelow(changed, place) || isBelow(place, changed);
        });
    };
    const auto named = [](const fs::path& file, const std::vector<fs::path>& files) {
        return std::find(files.begin(), files.end(), file) != files.end();
    };
    InstallerCore core(paths, system);
    installAllWell(core);
    // Copied before the uninstall, because lastChanges() then tells of that run instead.
    const auto installed = core.lastChanges().steps;
    (void)core.uninstall();
    const auto uninstalled = core.lastChanges().steps;
    // The loop indexes both lists up to 2, so a wrong length has to end the test here.
    ASSERT_EQ(3u, installed.size());
    ASSERT_EQ(3u, uninstalled.size());
    int rewritten = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(steps[i].step);
        for (const auto& changed : installed[i].paths) {
            EXPECT_TRUE(reached(changed, steps[i].places)) << changed;
            if (!usersFiles.contains(changed)) continue;
            // Counted so that a run reporting no rewritten files cannot pass unnoticed.
            ++rewritten;
            EXPECT_TRUE(named(changed, steps[i].configFiles)) << changed;
        }
        for (const auto& changed : uninstalled[i].paths)
            EXPECT_TRUE(reached(changed, steps[i].places)) << changed;
    }
    // Claude Code's, Codex's, Gemini's and Qwen's tables, and both editors' indexes.
    EXPECT_EQ(6, rewritten);
}

TEST_F(HomeRoundTrip, TheDesktopsFoldersOutsideTheHomeComeBackAsTheyWereToo) {
    // The spaces in the names are part of the test: the paths must work unquoted by anyone along
    // the way.
    const fs::path data = temp / "xdg data", config = temp / "xdg config";
    const fs::path applications = paths.home / "Applications";
    const struct {
        const char* name;
        bool there;  // the base folders, and the applications folder in the home
    } cases[] = {{"there before, one empty", true}, {"made by the install", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The home itself is not emptied, only its applications folder; `before` is therefore
        // taken anew in each case.
        for (const auto& folder : {data, config, applications}) fs::remove_all(folder);
        if (c.there) {
            // The data folder is the empty one; the config folder holds another program's
            // autostart entry, so its autostart folder must stay as well.
            fs::create_directories(data);
            fs::create_directories(applications);
            writeFile(config / "autostart" / "other.desktop", "[Desktop Entry]\n");
        }
        // Not sandboxed and with data and config folders of its own, so the desktop files belong
        // there and not under the home's .local and .config.
        const InstallPaths moved{applications, paths.home, false, data, config, paths.machine};
        // Existence is compared beside the snapshots, so a base folder left behind empty, or
        // removed though it was there, shows up whatever a snapshot makes of it.
        const auto before = std::tuple(snapshotOf(paths.home), fs::exists(data), snapshotOf(data),
                                       fs::exists(config), snapshotOf(config));
        InstallerCore core(moved, system);
        installAllWell(core);
        EXPECT_TRUE(fs::exists(data / "applications" / "morlune.desktop"));
        EXPECT_TRUE(core.uninstall().failed.empty());
        EXPECT_EQ(before, std::tuple(snapshotOf(paths.home), fs::exists(data), snapshotOf(data),
                                     fs::exists(config), snapshotOf(config)));
    }
}

// The record and the originals are the installer's only as regular files: whatever else holds
// their name stays as it is, and the install says what it could not keep, keeping the user's
// bytes another way.
TEST_F(HomeRoundTrip, AFolderAtABookkeepingFilesNameIsTheUsers) {
    // Written as 1e2 because a rewrite from parsed JSON would give 100.0: a match below means
    // these bytes were kept, not merely the value.
    const std::string mine = "{\"ratio\": 1e2}";
    const struct {
        const char* name;
        const char* file;
        const char* told;
    } cases[] = {
        {"the originals'", ".claude/.morlune-originals.json",
         "; the original settings.json could not be kept for the uninstall to give back as it "
         "was: copied aside as settings.json.bak-"},
        {"the record's", ".claude/.morlune-install-record.json",
         "; the install record could not be written, so the uninstall takes out only what is "
         "Morlune's by name: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(paths.home);
        file(".claude/settings.json", mine, privateFile);
        // Using the bookkeeping name as a parent makes it a folder, and the note inside shows
        // whether anything disturbed it.
        file(fs::path(c.file) / "notes.txt", "mine", privateFile);

        InstallerCore core(paths, system);
        const InstallReport report = core.install([](InstallStep) {});
        // Lost bookkeeping does not fail the step; it is told in the detail of a step that
        // succeeded.
        EXPECT_TRUE(report.hooks.ok);
        const std::string detail = report.hooks.detail.in(Language::english);
        EXPECT_NE(std::string::npos, detail.find(c.told)) << detail;
        EXPECT_EQ("mine", readFile(home(c.file) / "notes.txt"));
        EXPECT_TRUE(core.uninstall().failed.empty());
        EXPECT_EQ("mine", readFile(home(c.file) / "notes.txt"));
        // The user's bytes are there still, in the file itself or copied aside.
        bool kept = readFile(home(".claude/settings.json")) == mine;
        // The copy's name goes on after "bak-", so it is found by its prefix. The prefix is tested
        // first, so only such copies are read.
        for (const auto& entry : fs::directory_iterator(home(".claude")))
            kept = kept || (entry.path().filename().string().starts_with("settings.json.bak-") &&
                            readFile(entry.path()) == mine);
        EXPECT_TRUE(kept);
    }
}

// An agent's settings file is the hooks step's: when its original cannot be kept, that step says
// it went aside.
TEST_F(HomeRoundTrip, AnAgentsOriginalThatCannotBeKeptIsToldByTheHooksStep) {
    file(".gemini/settings.json", "{\"theme\": \"GitHub\"}\n", privateFile);
    // A folder at the originals' name blocks the keeping, though the file at stake belongs to
    // another agent and lies outside .claude.
    file(".claude/.morlune-originals.json/notes.txt", "mine", privateFile);
    InstallerCore core(paths, system);
    const InstallReport report = core.install([](InstallStep) {});
    const std::string told = "the original settings.json could not be kept";
    EXPECT_NE(std::string::npos, report.hooks.detail.in(Language::english).find(told));
    EXPECT_EQ(std::string::npos, report.extensions.detail.in(Language::english).find(told));
}

TEST_F(HomeRoundTrip, AConfigChangedSinceTheInstallIsUnwiredNotPutBack) {
    const std::string mine = "{\n    \"model\": \"opus\"\n}\n";
    file(".claude/settings.json", mine, privateFile);
    InstallerCore core(paths, system);
    installAllWell(core);
    // The user, or the agent, changes it after the install.
    auto changed = nlohmann::json::parse(readFile(home(".claude/settings.json")));
    // From here the file no longer holds what the install wrote. Putting the original back would
    // lose "theme", so the uninstall may only take out its own entries.
    changed["theme"] = "dark";
    writeFile(home(".claude/settings.json"), changed.dump(2) + "\n");
    EXPECT_TRUE(core.uninstall().failed.empty());
    // Compared as JSON, since the layout is no longer the user's original one; equality also shows
    // that no empty hook table was left.
    EXPECT_EQ(nlohmann::json({{"model", "opus"}, {"theme", "dark"}}),
              nlohmann::json::parse(readFile(home(".claude/settings.json"))));
    EXPECT_FALSE(fs::exists(home(".claude/.morlune-originals.json")));
}

TEST_F(HomeRoundTrip, WithoutARecordOurFilesGoAndFoldersNotOursByNameStay) {
    InstallerCore core(paths, system);
    installAllWell(core);
    // As an install by a build that kept no record leaves it.
    fs::remove(InstallRecord::location(paths));
    EXPECT_TRUE(core.uninstall().failed.empty());
    const auto after = snapshotOf(paths.home);
    // The install made these folders in an empty home, but with the record gone nothing tells them
    // from the user's, so they stay.
    for (const char* kept :
         {".claude/hooks", ".local/share/applications", ".local/share/icons/hicolor/scalable/apps"})
        EXPECT_TRUE(after.contains(kept)) << kept;
    // Everything left has to be a folder, except the settings file, which may remain: like those
    // folders, it does not have a name of the installer's own.
    for (const auto& [relative, what] : after)
        EXPECT_TRUE(what.starts_with("folder") || relative == ".claude/settings.json")
            << relative << ": " << what;
}

TEST_F(HomeRoundTrip, AnUninstallThatLeavesSomethingKeepsTheRecordForTheNextOne) {
    const auto before = snapshotOf(paths.home);
    InstallerCore core(paths, system);
    installAllWell(core);
    // The menu entry cannot be removed: it stays, and says so.
    faults.fail(FaultySystem::Operation::remove, 1, EACCES);
    // The fault is set after the install, so the refused removal is one of the uninstall's.
    const Uninstalled first = core.uninstall();
    ASSERT_EQ(1u, first.failed.size());
    const std::string failed = shown(first.failed.front());
    EXPECT_TRUE(failed.starts_with("App (")) << failed;
    EXPECT_NE(std::string::npos, failed.find("morlune.desktop"));
    EXPECT_TRUE(fs::exists(home(".local/share/applications/morlune.desktop")));

    // The fault is spent, and the record kept by the first run leads this one to the rest. Only
    // the app is listed as removed, because the other steps have nothing left to take out.
    const Uninstalled second = core.uninstall();
    EXPECT_TRUE(second.failed.empty());
    EXPECT_EQ(std::vector<std::string>{"App"}, shown(second.removed));
    EXPECT_EQ(before, snapshotOf(paths.home));
}

TEST_F(HomeRoundTrip, SomethingElseAtTheLockPathIsLeftAloneAndNothingRuns) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
    } occupants[] = {
        {"a file of the user's", [](const fs::path& at) { writeFile(at, "my notes"); }},
        {"a pipe", [](const fs::path& at) { ASSERT_EQ(0, ::mkfifo(at.c_str(), 0644)); }},
        {"a link", [](const fs::path& at) { fs::create_symlink("elsewhere", at); }},
    };
    // Each occupant catches a different mistake: the file would be overwritten, an ordinary open
    // of the pipe for reading would wait for a writer, and following the dangling link could
    // create its target.
    for (const auto& c : occupants) {
        SCOPED_TRACE(c.name);
        fs::remove_all(paths.home);
        fs::create_directories(paths.home);
        c.make(home(".morlune-installer.lock"));
        // Covers the whole temporary folder rather than the home, so a write to the applications
        // folder would show as well.
        const auto before = snapshotOf(temp.path());
        InstallerCore core(paths, system);
        const std::string why =
            "~/.morlune-installer.lock is not the installer's lock file and was left as it is — "
            "move it away and try again";
        // Should notRun be missing, the empty Text makes this a failed comparison instead of an
        // access to nothing.
        EXPECT_EQ(why, core.install([](InstallStep) {}).notRun.value_or(Text()).in(language()));
        EXPECT_EQ(why, core.uninstall().notRun.value_or(Text()).in(language()));
        EXPECT_EQ(before, snapshotOf(temp.path()));
    }
}

}  // namespace
}  // namespace morlune::test
