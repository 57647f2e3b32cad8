// The installer as a user starts it: the built program, steered by its environment alone.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "ProgramRun.h"
#include "support/RequiresRoot.h"
#include "support/Schema.h"
#include "support/TreeSnapshot.h"

namespace morlune::test {
namespace {

// Starts the built installer as a child process and compares its exit status, its text or JSON
// report and the tree it leaves with what the run should give. headless() points a run at the
// sandbox `root`, which the tests may delete and fill anew between cases. In the JSON tests
// checkedReport parses the output, differences compares two snapshots, and expectNamesEveryChange
// holds the result against the report. prediction brings the reports of a dry run and a real run
// to one form so that they can be compared. Tests that mount folders or make files immutable undo
// it themselves.
class InstallerRun : public ::testing::Test {
  protected:
    InstallerRun() { fs::create_directories(home); }
    // Takes the list by value and adds to the end, so a caller's variables stay in front and its
    // own vector stays unchanged.
    std::vector<std::string> headless(std::vector<std::string> more) const {
        more.push_back("MORLUNE_INSTALL_HEADLESS=1");
        more.push_back("MORLUNE_INSTALL_ROOT=" + root.string());
        more.push_back("HOME=" + home.string());
        return more;
    }
    // The first line of a text report that is not quiet. Tests put it before the expected lines
    // and compare the whole output, so an extra line anywhere fails them.
    std::string rootLine() const {
        return "root: " + (root / "Applications").string() + " | " + (root / "home").string() +
               "\n";
    }

    TempFolder temp;
    // The blank in the name would expose a path that is split or left unquoted somewhere. No
    // folder is made here: several tests check that a refused run leaves none.
    fs::path root = temp / "sandbox root";
    // What HOME is set to. A sandboxed run works in root / "home" instead, so the two must not be
    // confused when looking for installed files.
    fs::path home = temp / "home";
};

TEST_F(InstallerRun, HeadlessInstallReportsEachStep) {
    const std::string installed = (root / "Applications" / "Morlune.app").string();
    struct Case {
        const char* locale;
        std::string report;
    } cases[] = {
        {"LANG=C.UTF-8",
         "[ok  ] Morlune App \u2014 Installed to " + installed + "\n" +
             "[ok  ] Status hook \u2014 Wired into ~/.claude/settings.json; No Codex found \u2014 "
             "skipped\n"
             "[skip] Editor extension \u2014 No VS Code / Cursor / Windsurf found \u2014 "
             "skipped\n"},
        {"LANG=zh_CN.UTF-8",
         "[ok  ] Morlune App \u2014 已安装到 " + installed + "\n" +
             "[ok  ] 状态 hook \u2014 已接线 ~/.claude/settings.json；未检测到 Codex，已跳过\n"
             "[skip] 编辑器扩展 \u2014 没检测到 VS Code / Cursor / Windsurf，已跳过\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // The second language needs a fresh sandbox as well, or its report would say "already
        // installed". With no .codex and no editor folder in it, the Codex part and the extension
        // step have nothing to work on.
        fs::remove_all(root);
        const ProgramRun run = runInstaller(headless({c.locale}), temp.path());
        // A skipped step is no failure.
        EXPECT_EQ(0, run.status);
        // Comparing the whole output also fixes the order of the steps and rules out further
        // lines.
        EXPECT_EQ(rootLine() + c.report, run.out);
        EXPECT_EQ("", run.err);
        EXPECT_TRUE(
            fs::exists(root / "Applications" / "Morlune.app" / "Contents" / "MacOS" / "morlune"));
    }
}

TEST_F(InstallerRun, ARerunSaysWhatItFoundInPlace) {
    // With a Codex and a VS Code folder present, all three steps have work to do, so the rerun can
    // report three times that it found everything in place.
    fs::create_directories(root / "home" / ".codex");
    fs::create_directories(root / "home" / ".vscode" / "extensions");
    ASSERT_EQ(0, runInstaller(headless({"LANG=C.UTF-8"}), temp.path()).status);
    struct Case {
        const char* locale;
        std::string report;
    } cases[] = {
        {"LANG=C.UTF-8",
         "[ok  ] Morlune App \u2014 Already installed \u2014 up to date\n"
         "[ok  ] Status hook \u2014 Already installed \u2014 up to date\n"
         "[ok  ] Editor extension \u2014 Already installed \u2014 up to date\n"
         "Nothing changed: everything was already in place\n"},
        {"LANG=zh_CN.UTF-8",
         "[ok  ] Morlune App \u2014 已安装，已是最新\n"
         "[ok  ] 状态 hook \u2014 已安装，已是最新\n"
         "[ok  ] 编辑器扩展 \u2014 已安装，已是最新\n"
         "什么都没有改动：一切都已就位\n"},
    };
    // The sandbox is not reset between the languages: a rerun that really changes nothing leaves
    // the next one the same starting point.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const ProgramRun run = runInstaller(headless({c.locale}), temp.path());
        EXPECT_EQ(0, run.status);
        EXPECT_EQ(rootLine() + c.report, run.out);
    }
    // Only what this run put back is told as done, with the reload it makes necessary.
    fs::remove_all(root / "home" / ".vscode" / "extensions");
    // .vscode itself is still there, so the editor is found and its extension put back. The other
    // two steps report as before, and the line "Nothing changed" must be gone, because one step
    // did something.
    const ProgramRun run = runInstaller(headless({"LANG=C.UTF-8"}), temp.path());
    EXPECT_EQ(rootLine() +
                  "[ok  ] Morlune App \u2014 Already installed \u2014 up to date\n"
                  "[ok  ] Status hook \u2014 Already installed \u2014 up to date\n"
                  "[ok  ] Editor extension \u2014 Installed into VS Code \u2014 reload the "
                  "window\n",
              run.out);
}

TEST_F(InstallerRun, ChineseFollowsTheFirstPreferredLanguage) {
    const std::string chinese = "[ok  ] Morlune App \xE2\x80\x94 已安装到 ";
    const std::string english = "[ok  ] Morlune App \xE2\x80\x94 Installed to ";
    struct Case {
        const char* name;
        std::vector<std::string> locale;
        // Refers to one of the two strings above, which outlive the table.
        const std::string& expected;
    } cases[] = {
        {"LANG", {"LANG=zh_CN.UTF-8"}, chinese},
        {"LANGUAGE first", {"LANG=C.UTF-8", "LANGUAGE=zh_TW:en"}, chinese},
        {"LANGUAGE English first", {"LANG=zh_CN.UTF-8", "LANGUAGE=en_US:zh_CN"}, english},
        {"LC_ALL over LANG", {"LANG=zh_CN.UTF-8", "LC_ALL=en_US.UTF-8"}, english},
        {"C locale", {"LANG=C"}, english},
    };
    // Two rules show in the table: LANGUAGE and LC_ALL outrank LANG, and in a LANGUAGE list the
    // first entry decides. "zh_TW:en" gives Chinese, while "en_US:zh_CN" gives English even with a
    // Chinese LANG.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        const ProgramRun run = runInstaller(headless(c.locale), temp.path());
        // The line break in front ties the match to the start of a line, after the "root: " line.
        EXPECT_NE(std::string::npos, run.out.find("\n" + c.expected)) << run.out;
    }
}

TEST_F(InstallerRun, FailedStepSetsTheExitStatus) {
    // A plain file where the applications folder should be: the app cannot be copied.
    writeFile(root / "Applications", "not a folder");
    // The failure of one step is enough for status 1.
    const ProgramRun run = runInstaller(headless({"LANG=C.UTF-8"}), temp.path());
    EXPECT_EQ(1, run.status);
    EXPECT_NE(std::string::npos, run.out.find("\n[FAIL] Morlune App \xE2\x80\x94 Copy failed: "))
        << run.out;
    // Quiet, the failure is all it says.
    const ProgramRun quiet = runInstaller(headless({"LANG=C.UTF-8"}), temp.path(),
                                          {.arguments = {"install", "--quiet"}, .as = {}});
    EXPECT_EQ(1, quiet.status);
    // Position 0 and a single line break together say that the "root: " line and the steps that
    // went well are left out.
    EXPECT_EQ(0u, quiet.out.find("[FAIL] Morlune App \xE2\x80\x94 Copy failed: ")) << quiet.out;
    EXPECT_EQ(1, std::count(quiet.out.begin(), quiet.out.end(), '\n')) << quiet.out;
}

TEST_F(InstallerRun, HeadlessUninstall) {
    const auto uninstall = headless({"LANG=C.UTF-8", "MORLUNE_INSTALL_ACTION=uninstall"});
    // Even an uninstall that finds nothing makes the sandbox's folders, as the check of root /
    // "home" needs it to exist. It must be empty, so the run leaves neither a lock nor a record
    // behind.
    ProgramRun run = runInstaller(uninstall, temp.path());
    EXPECT_EQ(0, run.status);
    EXPECT_EQ(rootLine() + "uninstalled: (nothing)\n", run.out);
    EXPECT_TRUE(fs::is_empty(root / "home"));

    runInstaller(headless({"LANG=C.UTF-8"}), temp.path());
    run = runInstaller(uninstall, temp.path());
    EXPECT_EQ(0, run.status);
    // The names listed are what this install had put there. With no editor in the sandbox, no
    // extension is among them.
    EXPECT_EQ(rootLine() + "uninstalled: App, hook & state files, settings.json wiring\n", run.out);
}

TEST_F(InstallerRun, HeadlessUninstallNamesWhatCouldNotBeRemoved) {
    MORLUNE_REQUIRES_ROOT();
    runInstaller(headless({"LANG=C.UTF-8"}), temp.path());
    const fs::path settings = root / "home" / ".claude" / "settings.json";
    // An immutable file can be neither changed nor removed, not even by root, so the uninstall
    // meets a refusal it cannot get around. Setting the flag takes root, hence the requirement
    // above.
    ASSERT_TRUE(setImmutable(settings, true));
    const ProgramRun run =
        runInstaller(headless({"LANG=C.UTF-8", "MORLUNE_INSTALL_ACTION=uninstall"}), temp.path());
    // Built once for two checks: it is the last line of the full report and the entire output of
    // the quiet one.
    const std::string notRemoved =
        "not removed: settings.json wiring (" + settings.string() + ": Operation not permitted)\n";
    EXPECT_EQ(1, run.status);
    // The app and the scripts are gone all the same: one refusal does not stop the rest of the
    // uninstall.
    EXPECT_EQ(rootLine() + "uninstalled: App, hook & state files\n" + notRemoved, run.out);
    // Quiet, only what stays.
    const ProgramRun quiet = runInstaller(headless({"LANG=C.UTF-8"}), temp.path(),
                                          {.arguments = {"uninstall", "--quiet"}, .as = {}});
    // Lifted after the second run, which has to meet the same refusal, and before the test ends,
    // because a file with the flag cannot be deleted along with the temporary folder.
    setImmutable(settings, false);
    EXPECT_EQ(1, quiet.status);
    EXPECT_EQ(notRemoved, quiet.out);
}

// A folder for a run's output that a user the run switches to may write to as well.
fs::path scratchOf(const TempFolder& temp) {
    // Can be called before each run: create_directories does nothing when the folder is already
    // there.
    const fs::path scratch = temp / "scratch";
    fs::create_directories(scratch);
    return scratch;
}

// The report of a JSON run, after checking it against the schema that the README documents.
nlohmann::json checkedReport(const ProgramRun& run, const fs::path& scratch,
                             const char* schema = MORLUNE_REPORT_SCHEMA) {
    // The schema check reads a file, so the output is written to one first, over that of the
    // previous call. A report that breaks the schema is recorded as a failure and the test goes
    // on; output that is no JSON at all makes parse throw.
    const fs::path file = scratch / "report.json";
    std::ofstream(file) << run.out;
    EXPECT_TRUE(test::followsSchema(schema, file)) << run.out;
    return nlohmann::json::parse(run.out);
}

// Every path that differs between the two trees, relative to their root.
std::set<std::string> differences(const std::map<std::string, std::string>& before,
                                  const std::map<std::string, std::string>& after) {
    // The first pass finds what vanished or became different, the second what is new. From {a:1,
    // b:2} to {a:1, b:3, c:4} the result is b and c.
    std::set<std::string> changed;
    for (const auto& [path, item] : before)
        if (!after.contains(path) || after.at(path) != item) changed.insert(path);
    for (const auto& [path, item] : after)
        if (!before.contains(path)) changed.insert(path);
    return changed;
}

// The modification time of every item below `folder`.
std::map<fs::path, fs::file_time_type> timesBelow(const fs::path& folder) {
    std::map<fs::path, fs::file_time_type> times;
    // Links get a constant time because last_write_time would follow them and report the target's,
    // or throw when the target is missing. `folder` itself is not in the result, just what lies
    // below it.
    for (const auto& item : fs::recursive_directory_iterator(folder))
        times[item.path()] = fs::symlink_status(item.path()).type() == fs::file_type::symlink
                                 ? fs::file_time_type{}
                                 : item.last_write_time();
    return times;
}

// True when `path` is one of `reported` or lies inside one.
bool covered(const fs::path& path, const nlohmann::json& reported) {
    for (const auto& entry : reported) {
        const fs::path item = entry.get<std::string>();
        // Works on the text of the paths alone. Seen from /s/.claude, /s/.claude/a is "a" and
        // counts, /s/.claude itself is "." and counts, and /s/.codex is "../.codex" and does not.
        // An empty result, as between an absolute and a relative path, does not count either.
        const auto relative = path.lexically_relative(item);
        if (!relative.empty() && *relative.begin() != "..") return true;
    }
    return false;
}

// Whatever changed on disk below `root` is among what the report names.
void expectNamesEveryChange(const nlohmann::json& report, const std::set<std::string>& changed,
                            const fs::path& root) {
    // The check goes one way: each change must lie at or below a reported path, but the report may
    // name more than changed. `report` is const, so the keys read here have to exist; nlohmann's
    // operator[] adds none to a const value.
    nlohmann::json reported = report["paths"];
    for (const auto& step : report["steps"])
        for (const auto& list : {step["paths"], step["backups"]})
            for (const auto& path : list) reported.push_back(path);
    for (const auto& item : changed)
        EXPECT_TRUE(covered(root / item, reported)) << item << "\n" << reported;
}

TEST_F(InstallerRun, JsonReportTellsEachStepAndWhatItChanged) {
    // The four runs share one sandbox and build on each other, so their order matters: the second
    // install finds the first one's work, and the last uninstall finds an empty place.
    struct Run {
        const char* name;
        std::vector<std::string> variables;
        const char* action;
        std::vector<std::string> statuses;
        bool changed;
        std::string firstDetail;
    } runs[] = {
        {"fresh install",
         {"LANG=C.UTF-8"},
         "install",
         {"ok", "ok", "skipped"},
         true,
         "Installed to " + (root / "Applications" / "Morlune.app").string()},
        // What is there already stays as it is.
        {"second install, in Chinese",
         {"LANG=zh_CN.UTF-8"},
         "install",
         {"ok", "ok", "skipped"},
         false,
         "已安装到 " + (root / "Applications" / "Morlune.app").string()},
        {"uninstall",
         {"LANG=C.UTF-8", "MORLUNE_INSTALL_ACTION=uninstall"},
         "uninstall",
         {"removed", "removed", "removed"},
         true,
         "Removed: App"},
        {"uninstall of nothing",
         {"LANG=C.UTF-8", "MORLUNE_INSTALL_ACTION=uninstall"},
         "uninstall",
         {"removed", "removed", "removed"},
         false,
         "Nothing was installed"},
    };
    // The run makes the sandbox's two folders as it starts, before any step.
    fs::create_directories(root / "Applications");
    fs::create_directories(root / "home");
    for (auto& r : runs) {
        SCOPED_TRACE(r.name);
        r.variables.push_back("MORLUNE_INSTALL_REPORT=json");
        const auto before = snapshotOf(root);
        // Times are kept beside the snapshot because a file rewritten with the same bytes looks
        // unchanged in the snapshot but has a new time.
        const auto timesBefore = timesBelow(root);
        const ProgramRun run = runInstaller(headless(r.variables), temp.path());
        const auto after = snapshotOf(root);
        EXPECT_EQ(0, run.status);
        EXPECT_EQ("", run.err);
        const nlohmann::json report = checkedReport(run, temp.path());
        EXPECT_EQ(r.action, report["action"]);
        EXPECT_EQ(false, report["dryRun"]);
        EXPECT_EQ(true, report["ok"]);
        EXPECT_EQ(r.changed, report["changed"]);
        EXPECT_EQ((root / "home").string(), report["root"]["home"]);
        // For the second install the JSON detail still reads "Installed to", where the text report
        // says "already installed". In JSON it is `changed` that tells the two apart.
        EXPECT_EQ(r.firstDetail, report["steps"][0]["detail"]);
        for (size_t i = 0; i < r.statuses.size(); ++i) {
            const auto& step = report["steps"][i];
            EXPECT_EQ(r.statuses[i], step["status"]) << step;
            // A step counts as changed exactly when it names at least one path or one backup.
            EXPECT_EQ(!step["paths"].empty() || !step["backups"].empty(), step["changed"]);
        }
        expectNamesEveryChange(report, differences(before, after), root);
        // Not even rewritten with the same bytes. (The home folder's own time is the lock's,
        // which every run takes and gives up there.)
        if (!r.changed) {
            auto timesAfter = timesBelow(root);
            // at() throws if the home was missing before the run, which the folders made ahead of
            // the loop prevent.
            timesAfter[root / "home"] = timesBefore.at(root / "home");
            EXPECT_EQ(timesBefore, timesAfter);
        }
    }
}

// What a dry run and the real run after it must agree on: all but the flag itself and the
// times in the names of backups, which the two runs make a moment apart.
// A report as a dry run would have told it, for comparing a dry run's with a real run's: its
// dry runs read as what was done, the dates in backup names left out.
nlohmann::json prediction(nlohmann::json report) {
    // Works on its own copy, so the caller's report keeps its flag and its dates.
    report.erase("dryRun");
    // Digits become '#' one for one, so "x.0712" and "x.0815" both read "x.####" while a name of
    // another length still differs. Then the wording of a dry run is turned into that of a real
    // one. The inner loop ends because no replacement contains the phrase it replaces. Text from a
    // real run has none of these phrases and loses just its digits.
    const auto undated = [](std::string text) {
        std::replace_if(text.begin(), text.end(), ::isdigit, '#');
        for (const auto& [would, did] : std::vector<std::pair<std::string, std::string>>{
                 {"Would install to ", "Installed to "},
                 {"Would wire into ", "Wired into "},
                 {"Would wire ", "Wired "},
                 {"Would install into ", "Installed into "},
                 {" — then reload the window", " — reload the window"},
                 {" — then run /hooks", " — run /hooks"}})
            for (size_t at; (at = text.find(would)) != std::string::npos;)
                text.replace(at, would.size(), did);
        return text;
    };
    // Details and backup names are all that is smoothed over. Status, paths and `changed` have to
    // agree between the two runs exactly as reported.
    for (auto& step : report["steps"]) {
        for (auto& backup : step["backups"]) backup = undated(backup.get<std::string>());
        step["detail"] = undated(step["detail"].get<std::string>());
    }
    return report;
}

TEST_F(InstallerRun, DryRunTellsExactlyWhatTheRunWillChangeAndChangesNothing) {
    const fs::path sandboxHome = root / "home";
    // Used as the preparation of some cases and inside others. A failed ASSERT leaves this lambda
    // and not the test.
    const auto install = [&] {
        ASSERT_EQ(0, runInstaller(headless({"LANG=C.UTF-8"}), temp.path()).status);
    };
    const struct {
        const char* name;
        std::function<void()> prepare;
        bool uninstall = false;
    } homes[] = {
        {"fresh", [] {}},
        {"installed by this version", install},
        {"installed by an older payload",
         [&] {
             // A complete install is made first and two of its files are then overwritten, so the
             // run to come has to replace these two and leave the rest.
             install();
             writeFile(sandboxHome / ".claude" / "hooks" / "morlune-status.sh", "#!/bin/sh\n");
             writeFile(root / "Applications" / "Morlune.app" / "Contents" / "Info.plist", "old");
         }},
        {"settings without our wiring",
         [&] { writeFile(sandboxHome / ".claude" / "settings.json", R"({"model": "opus"})"); }},
        {"unreadable settings",
         [&] { writeFile(sandboxHome / ".claude" / "settings.json", "{not json"); }},
        {"user's own hooks and Codex",
         [&] {
             // The user's Stop hook must survive next to the wiring, so the settings have to be
             // merged and not replaced.
             writeFile(
                 sandboxHome / ".claude" / "settings.json",
                 R"({"hooks": {"Stop": [{"hooks": [{"type": "command", "command": "mine"}]}]}})");
             writeFile(sandboxHome / ".claude" / "hooks" / "mine.sh", "echo mine\n");
             fs::create_directories(sandboxHome / ".codex");
         }},
        {"every other agent, one with hooks of the user's own",
         [&] {
             writeFile(
                 sandboxHome / ".gemini" / "settings.json",
                 R"({"hooks": {"AfterAgent": [{"hooks": [{"type": "command", "command": "mine"}]}]}})");
             writeFile(sandboxHome / ".copilot" / "hooks" / "mine.json", R"({"version": 1})");
             fs::create_directories(sandboxHome / ".qwen");
             fs::create_directories(sandboxHome / ".config" / "opencode");
         }},
        {"predecessor present",
         [&] {
             makeBundle(root / "Applications" / "QuillHaven.app", "com.example.quillhaven");
             writeFile(sandboxHome / ".claude" / "hooks" / "quillhaven-status.sh", "old\n");
             writeFile(sandboxHome / ".claude" / "quillhaven" / "sessions.json", "{}");
         }},
        {"editor without our extension",
         [&] {
             const fs::path extensions = sandboxHome / ".vscode" / "extensions";
             writeFile(extensions / "other.ext-1.0" / "package.json", "{}");
             // An index that already lists someone else's extension: the install has to add to it.
             writeFile(extensions / "extensions.json",
                       R"([{"identifier":{"id":"other.ext"},"version":"1.0"}])");
         }},
        {"uninstall of an install", install, true},
        {"uninstall of nothing", [] {}, true},
    };
    for (const auto& home : homes) {
        SCOPED_TRACE(home.name);
        fs::remove_all(root);
        // Made before the snapshot so that the folders a run makes at its start do not count as
        // changes, and so that the at() on the home's time below finds an entry.
        fs::create_directories(root / "Applications");
        fs::create_directories(sandboxHome);
        home.prepare();
        std::vector<std::string> variables{"LANG=C.UTF-8", "MORLUNE_INSTALL_REPORT=json"};
        if (home.uninstall) variables.push_back("MORLUNE_INSTALL_ACTION=uninstall");
        auto dryVariables = variables;
        dryVariables.push_back("MORLUNE_INSTALL_DRYRUN=1");

        const auto before = snapshotOf(root);
        const auto timesBefore = timesBelow(root);
        // The dry run goes first. After the real one there would be nothing left to predict.
        const ProgramRun dry = runInstaller(headless(dryVariables), temp.path());
        auto timesAfter = timesBelow(root);
        // Taking and giving up the lock changes the home folder's own time even in a dry run, so
        // the earlier value is put back before the comparison.
        timesAfter[sandboxHome] = timesBefore.at(sandboxHome);  // the lock's trace
        EXPECT_EQ(before, snapshotOf(root));
        EXPECT_EQ(timesBefore, timesAfter);
        const nlohmann::json predicted = checkedReport(dry, temp.path());
        EXPECT_EQ(true, predicted["dryRun"]);

        const ProgramRun real = runInstaller(headless(variables), temp.path());
        // Covers failure too: with settings that are no JSON, whatever status the real run ends
        // with has to be the dry run's as well.
        EXPECT_EQ(real.status, dry.status);
        const nlohmann::json done = checkedReport(real, temp.path());
        EXPECT_EQ(prediction(done), prediction(predicted));
        // `before` is from ahead of the dry run and still serves as the baseline here, because
        // that run was just shown to change nothing.
        expectNamesEveryChange(done, differences(before, snapshotOf(root)), root);
    }
    // Right after an install, a dry run has nothing to tell.
    install();
    const ProgramRun again = runInstaller(
        headless({"LANG=C.UTF-8", "MORLUNE_INSTALL_REPORT=json", "MORLUNE_INSTALL_DRYRUN=1"}),
        temp.path());
    EXPECT_EQ(false, checkedReport(again, temp.path())["changed"]) << again.out;
}

// Users and the Ansible role run the real path: no sandbox, as themselves, in a home laid out as
// a desktop has it. There too a dry run tells what the run does, a second run changes nothing,
// and the uninstall leaves the home as it was.
TEST_F(InstallerRun, OnTheRealPathAsAUserTheDryRunIsRightAndTheHomeComesBackAsItWas) {
    MORLUNE_REQUIRES_ORDINARY_USER();
    const OrdinaryUser user = *ordinaryUser();
    // The runs switch to another account, which has to be able to pass through this folder to
    // reach its home.
    fs::permissions(temp.path(), fs::perms(0755));
    const struct {
        const char* name;
        std::function<void(const fs::path& home)> arrange;
        bool xdgSet;
    } homes[] = {
        {"a desktop's folders, XDG unset",
         [](const fs::path& home) {
             writeFile(home / ".local/share/applications/mimeinfo.cache", "[MIME Cache]\n");
             writeFile(home / ".claude/settings.json", "{\n    \"model\": \"opus\"\n}\n");
             // A Codex table the user protected: the run leaves it, every time alike.
             writeFile(home / ".codex/hooks.json", "{ }\n");
             // Status 0 is still expected below: a Codex file that cannot be written does not fail
             // the install.
             fs::permissions(home / ".codex/hooks.json", fs::perms(0444));
             fs::create_directories(home / ".vscode/extensions");
         },
         false},
        {"XDG set inside the home",
         [](const fs::path& home) {
             writeFile(home / ".local/share/applications/mimeinfo.cache", "[MIME Cache]\n");
         },
         true},
        {"folders linked to dotfiles in the home",
         [](const fs::path& home) {
             for (const char* folder : {"claude", "codex", "vscode", "local"}) {
                 fs::create_directories(home / "dotfiles" / folder);
                 // The targets are relative to the home, so .claude leads to dotfiles/claude
                 // inside it. Writes through the links therefore end up below `dotfiles` in the
                 // snapshots.
                 fs::create_symlink(fs::path("dotfiles") / folder,
                                    home / ("." + std::string(folder)));
             }
             fs::create_directories(home / "dotfiles/vscode/extensions");
             // The odd spacing and the order of the keys show whether the uninstall gives back the
             // original bytes or a fresh rendering of the same JSON.
             writeFile(home / "dotfiles/claude/settings.json", "{\"b\": 1,  \"a\": 2}");
         },
         false},
    };
    int n = 0;
    for (const auto& h : homes) {
        SCOPED_TRACE(h.name);
        const fs::path userHome = temp / ("user home " + std::to_string(++n));
        fs::create_directories(userHome);
        h.arrange(userHome);
        // Reaches everything below the home; the home itself is not among the items and follows in
        // its own call. The iterator does not enter linked folders, but their targets lie in the
        // same home and are visited there.
        for (const auto& item : fs::recursive_directory_iterator(userHome))
            ASSERT_EQ(0, ::lchown(item.path().c_str(), user.uid, user.gid));
        ASSERT_EQ(0, ::chown(userHome.c_str(), user.uid, user.gid));
        // MORLUNE_INSTALL_ROOT is absent, which is what makes this the real path: everything is
        // resolved from HOME and, in one case, from the XDG variables.
        std::vector<std::string> variables{"LANG=C.UTF-8", "MORLUNE_INSTALL_HEADLESS=1",
                                           "MORLUNE_INSTALL_REPORT=json",
                                           "HOME=" + userHome.string()};
        if (h.xdgSet) {
            variables.push_back("XDG_DATA_HOME=" + (userHome / ".local/share").string());
            variables.push_back("XDG_CONFIG_HOME=" + (userHome / ".config").string());
        }
        // Returns a new list with the common variables first, so no run inherits the action or the
        // dry-run flag of the one before.
        const auto with = [&](std::vector<std::string> more) {
            more.insert(more.begin(), variables.begin(), variables.end());
            return more;
        };
        const Invocation asUser{.arguments = {}, .as = user};
        const auto before = snapshotOf(userHome);

        // Each action goes through a dry run, the real run and a repeat. The uninstall's dry run
        // therefore sees the home as the install left it, and the repeat of the install must not
        // disturb what the uninstall is to undo.
        for (const char* action : {"install", "uninstall"}) {
            SCOPED_TRACE(action);
            const std::string chosen = std::string("MORLUNE_INSTALL_ACTION=") + action;
            const ProgramRun dry =
                runInstaller(with({chosen, "MORLUNE_INSTALL_DRYRUN=1"}), scratchOf(temp), asUser);
            const ProgramRun real = runInstaller(with({chosen}), scratchOf(temp), asUser);
            EXPECT_EQ(0, real.status) << real.out << real.err;
            EXPECT_EQ(real.status, dry.status) << dry.out << dry.err;
            // checkedReport uses one file for both reports. That does no harm, as each is parsed
            // from the run's own output.
            EXPECT_EQ(prediction(checkedReport(real, temp.path())),
                      prediction(checkedReport(dry, temp.path())));
            // Once more: nothing left to do, and it says so.
            const ProgramRun again = runInstaller(with({chosen}), scratchOf(temp), asUser);
            EXPECT_EQ(false, checkedReport(again, temp.path())["changed"]) << again.out;
        }
        auto after = snapshotOf(userHome);
        // The desktop's own cache, which its tool rewrote as it does.
        after.erase(".local/share/applications/mimeinfo.cache");
        auto expected = before;
        expected.erase(".local/share/applications/mimeinfo.cache");
        // In the home with linked folders the cache appears below `dotfiles`, and it was not there
        // at the start, so it is dropped from `after` alone. For the other homes the key does not
        // exist and erase does nothing.
        after.erase("dotfiles/local/share/applications/mimeinfo.cache");
        EXPECT_EQ(expected, after);
    }
}

// Where the disk refuses a change, the dry run tells the real run's failure, whoever runs it:
// folders the user may not write (root may), a read-only mount and an immutable file (which stop
// root too). Where writes go through links or meet a protected script, it names what the real run
// changes, and no more. As an ordinary user and as root, outside the sandbox.
TEST_F(InstallerRun, TheDryRunForeseesWhatTheDiskRefuses) {
    MORLUNE_REQUIRES_ROOT();  // the mount and the immutable flag
    fs::permissions(temp.path(), fs::perms(0755));
    // The read-only mounts are this test's and its children's alone.
    const bool privateMounts = ::unshare(CLONE_NEWNS) == 0 &&
                               ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    // What has to be taken back before the next home: each seal that takes hold adds a step here.
    // It lets a seal that got halfway, with the bind made and the remount refused, be undone as
    // well.
    std::vector<std::function<void()>> undo;
    const auto readOnly = [&](const fs::path& folder) -> std::string {
        // Without a mount namespace of its own the test would mount for the whole machine, so the
        // case is passed over with a reason instead.
        if (!privateMounts) return "no private mount namespace here";
        // Binds the folder onto itself to make it a mount of its own, which can then be read-only
        // without affecting the rest of the file system. It takes two calls because the kernel
        // ignores the read-only flag while it makes a bind.
        if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return std::string("no bind mount here: ") + std::strerror(errno);
        // Registered as soon as the bind stands, before the remount that may still fail.
        // MNT_DETACH takes the mount away even while something uses it.
        undo.push_back([folder] { ::umount2(folder.c_str(), MNT_DETACH); });
        if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr))
            return std::string("no read-only mount here: ") + std::strerror(errno);
        return {};
    };
    const auto immutable = [&](const fs::path& file) -> std::string {
        // Some file systems have no such flag. The reason is returned and the case skipped, not
        // failed.
        if (!setImmutable(file, true)) return "no immutable flag on this file system";
        undo.push_back([file] { setImmutable(file, false); });
        return {};
    };
    // Cannot be refused to root, so it reports success, an empty string, or throws.
    const auto mode = [](const fs::path& item, int bits) {
        fs::permissions(item, fs::perms(bits));
        return std::string();
    };
    // The link climbs one level: ".claude/settings.json" points to "../dotfiles/settings.json".
    // That holds for files exactly one folder below the home. Just the file name is kept in
    // dotfiles, so two linked files of one home need different names.
    const auto linked = [](const fs::path& home, const fs::path& at, const std::string& content) {
        writeFile(home / "dotfiles" / at.filename(), content);
        fs::create_directories((home / at).parent_path());
        fs::create_symlink(fs::path("..") / "dotfiles" / at.filename(), home / at);
    };
    const struct {
        const char* name;
        std::function<void(const fs::path& home)> arrange;
        // Once the home is its runner's: what the disk then refuses, or why it cannot here.
        std::function<std::string(const fs::path& home)> seal;
        // Where mode bits alone refuse, the pair is 1 and 0, since they do not bind root. A
        // read-only mount and an immutable file give 1 and 1, and so does the protected script,
        // because the installer respects that file's mode even as root.
        int userInstall, rootInstall;  // the real install's exit status
    } homes[] = {
        {"~/.claude not writable",
         [](const fs::path& home) { writeFile(home / ".claude/settings.json", "{}\n"); },
         [&](const fs::path& home) { return mode(home / ".claude", 0555); }, 1, 0},
        {"~/.vscode/extensions not writable",
         [](const fs::path& home) { fs::create_directories(home / ".vscode/extensions"); },
         [&](const fs::path& home) { return mode(home / ".vscode/extensions", 0555); }, 1, 0},
        {"~/Applications not writable",
         [](const fs::path& home) { fs::create_directories(home / "Applications"); },
         [&](const fs::path& home) { return mode(home / "Applications", 0555); }, 1, 0},
        {"~/.claude on a read-only mount",
         [](const fs::path& home) { writeFile(home / ".claude/settings.json", "{}\n"); },
         [&](const fs::path& home) { return readOnly(home / ".claude"); }, 1, 1},
        {"an immutable settings.json",
         [](const fs::path& home) { writeFile(home / ".claude/settings.json", "{}\n"); },
         [&](const fs::path& home) { return immutable(home / ".claude/settings.json"); }, 1, 1},
        {"settings.json and Codex's hooks.json linked into dotfiles",
         [&](const fs::path& home) {
             // Both files go through links, so the report has to name what really changes behind
             // them; the install is expected to succeed for both accounts.
             linked(home, ".claude/settings.json", R"({"model": "opus"})");
             linked(home, ".codex/hooks.json", "{ }\n");
         },
         [](const fs::path&) { return std::string(); }, 0, 0},
        {"Codex's hooks.json linked, no ~/.claude",
         [&](const fs::path& home) { linked(home, ".codex/hooks.json", "{ }\n"); },
         [](const fs::path&) { return std::string(); }, 0, 0},
        {"a protected hook script",
         [](const fs::path& home) {
             // Differs from the script an install writes, so the install has a reason to replace
             // it, and mode 0555 then turns that into a failure.
             writeFile(home / ".claude/hooks/morlune-status.sh", "#!/bin/sh\n");
         },
         [&](const fs::path& home) { return mode(home / ".claude/hooks/morlune-status.sh", 0555); },
         1, 1},
    };
    std::optional<OrdinaryUser> user;
    // Without an ordinary account the test still runs as root. What was left out is told at the
    // end.
    if (whyNoOrdinaryUser().empty()) user = ordinaryUser();
    std::set<std::string> skipped;
    std::vector<std::optional<OrdinaryUser>> runners{std::nullopt};  // root
    // Inserted in front, so each home is tried as the user first and then as root, in a new folder
    // each time.
    if (user) runners.insert(runners.begin(), user);
    int n = 0;
    for (const auto& h : homes)
        for (const auto& runner : runners) {
            SCOPED_TRACE(std::string(h.name) + (runner ? ", as a user" : ", as root"));
            const fs::path home = temp / ("home " + std::to_string(++n));
            fs::create_directories(home);
            h.arrange(home);
            if (runner) {
                for (const auto& item : fs::recursive_directory_iterator(home))
                    ASSERT_EQ(0, ::lchown(item.path().c_str(), runner->uid, runner->gid));
                ASSERT_EQ(0, ::chown(home.c_str(), runner->uid, runner->gid));
            }
            // Follows the change of owner, because neither an immutable file nor a read-only mount
            // would accept one.
            if (const std::string why = h.seal(home); !why.empty()) {
                // The set merges the same reason from both accounts into one entry.
                skipped.insert(std::string(h.name) + ": " + why);
            } else {
                const Invocation as{.arguments = {}, .as = runner};
                for (const char* action : {"install", "uninstall"}) {
                    SCOPED_TRACE(action);
                    const std::vector<std::string> variables{
                        "LANG=C.UTF-8", "MORLUNE_INSTALL_HEADLESS=1", "MORLUNE_INSTALL_REPORT=json",
                        "HOME=" + home.string(), std::string("MORLUNE_INSTALL_ACTION=") + action};
                    auto dryVariables = variables;
                    dryVariables.push_back("MORLUNE_INSTALL_DRYRUN=1");
                    const ProgramRun dry = runInstaller(dryVariables, scratchOf(temp), as);
                    const ProgramRun real = runInstaller(variables, scratchOf(temp), as);
                    // Compared as std::string because two char pointers would compare addresses.
                    // The table fixes the status of the install; the uninstall has just to agree
                    // with its own dry run.
                    if (action == std::string("install")) {
                        EXPECT_EQ(runner ? h.userInstall : h.rootInstall, real.status) << real.out;
                    }
                    EXPECT_EQ(real.status, dry.status) << dry.out << dry.err;
                    EXPECT_EQ(prediction(checkedReport(real, temp.path())),
                              prediction(checkedReport(dry, temp.path())));
                }
            }
            // Last done, first undone, and also after a seal that failed partway. Clearing the
            // list keeps the steps from running again for the next home.
            for (auto again = undo.rbegin(); again != undo.rend(); ++again) (*again)();
            undo.clear();
        }
    if (!user) skipped.insert(whyNoOrdinaryUser());
    if (!skipped.empty()) {
        std::string reasons;
        for (const auto& why : skipped) reasons += why + "; ";
        // Comes after all checks have run: it marks the test as covered in part, and a failure
        // recorded earlier still counts as a failure.
        GTEST_SKIP() << "only in part: " << reasons;
    }
}

// What `status` finds in homes an install left, and that users or time changed since: one line
// per item, the same in JSON, and the exit status; it never changes a thing.
TEST_F(InstallerRun, StatusTellsWhatIsInstalledAndWhetherItIsCurrent) {
    const fs::path sandboxHome = root / "home";
    const fs::path app = root / "Applications" / "Morlune.app";
    // Makes the folders of five agents and two editors, so all of them are found. Claude Code
    // needs none, as the install makes its folder itself, and Windsurf is left out to give a "not
    // found" line in the complete home.
    const auto install = [&] {
        fs::create_directories(sandboxHome / ".vscode");
        fs::create_directories(sandboxHome / ".cursor");
        for (const char* agent : {".codex", ".gemini", ".copilot", ".qwen", ".config/opencode"})
            fs::create_directories(sandboxHome / agent);
        ASSERT_EQ(0, runInstaller(headless({"LANG=C.UTF-8"}), temp.path()).status);
    };
    const std::string ok = "[ok  ] ";
    const std::string warn = "[warn] ";
    const std::string dash = " \u2014 ";
    // Ends before the part about the last record, which each case adds: a time or "no record yet".
    const std::string claudeInPlace = ok + "Claude Code" + dash + "hook wired, scripts current; ";
    const struct {
        const char* name;
        std::function<void()> prepare;
        int status;
        // Each must appear as a whole line in the full report. The prefix matters a second time:
        // lines with [warn] must also be in the quiet report, and the others must not.
        std::vector<std::string> lines;  // among the report's lines
        std::function<void(const nlohmann::json&)> json;
    } homes[] = {
        {"nothing",
         [] {},
         1,
         {warn + "Morlune App" + dash + "not installed (" + app.string() + ")",
          warn + "Menu entry" + dash + "not in the application menu",
          warn + "Claude Code" + dash + "hook not wired, scripts missing or changed; no record yet",
          "[skip] Codex" + dash + "not found", "[skip] Gemini CLI" + dash + "not found",
          "[skip] opencode" + dash + "not found", "[skip] VS Code" + dash + "not found",
          warn + "Install record" + dash +
              "missing: an uninstall would find less to take away; no originals of config files",
          "Not everything is in place: run morlune-installer install"},
         [](const nlohmann::json& j) {
             EXPECT_EQ(false, j["app"]["installed"]);
             // An app that is not installed has a null version, while `carried` still tells what
             // the installer would bring.
             EXPECT_EQ(nullptr, j["app"]["version"]);
             EXPECT_EQ("1.0", j["app"]["carried"]);
         }},
        {"complete",
         [&] {
             install();
             // Of the two Claude Code records b.json has the later time, so that one must be
             // reported. c.json is no JSON and must be passed over without failing the status.
             // d.json names another agent, so its time belongs to Qwen Code and not to Claude
             // Code, although all four lie in one folder.
             writeFile(sandboxHome / ".claude" / "morlune" / "a.json",
                       R"({"agent":"claude-code","time":"2026-12-16T08:42:04Z"})");
             writeFile(sandboxHome / ".claude" / "morlune" / "b.json",
                       R"({"agent":"claude-code","time":"2026-12-17T09:00:00Z"})");
             writeFile(sandboxHome / ".claude" / "morlune" / "c.json", "not a record");
             writeFile(sandboxHome / ".claude" / "morlune" / "d.json",
                       R"({"agent":"qwen-code","time":"2026-12-15T10:00:00Z"})");
         },
         0,
         {ok + "Morlune App" + dash + "version 1.0, the installer's own, in " + app.string(),
          ok + "Menu entry" + dash + "in the application menu, with its icon",
          claudeInPlace + "last record 2026-12-17T09:00:00Z",
          ok + "Codex" + dash + "hook wired, scripts current; no record yet",
          ok + "Gemini CLI" + dash + "hook wired, scripts current; no record yet",
          ok + "Copilot" + dash + "hook wired, scripts current; no record yet",
          ok + "Qwen Code" + dash + "hook wired, scripts current; last record 2026-12-15T10:00:00Z",
          ok + "opencode" + dash + "hook wired, scripts current; no record yet",
          ok + "VS Code" + dash + "extension 0.1.0, listed in extensions.json",
          ok + "Cursor" + dash + "extension 0.1.0, listed in extensions.json",
          "[skip] Windsurf" + dash + "not found",
          ok + "Install record" + dash + "kept; no originals of config files",
          "Everything is in place"},
         [](const nlohmann::json& j) {
             EXPECT_EQ("2026-12-17T09:00:00Z", j["agents"][0]["lastRecord"]);
             EXPECT_EQ("codex", j["agents"][1]["agent"]);
             EXPECT_EQ(true, j["agents"][1]["wired"]);
             // The agents come in a fixed order: Claude Code, Codex, Gemini CLI, Copilot, Qwen
             // Code, opencode. The count is asserted before index 5 is read.
             ASSERT_EQ(6u, j["agents"].size());
             EXPECT_EQ("opencode", j["agents"][5]["agent"]);
             EXPECT_EQ(true, j["agents"][5]["ok"]);
         }},
        {"hook unwired by hand",
         [&] {
             install();
             writeFile(sandboxHome / ".claude" / "settings.json", R"({"model": "opus"})");
             // A hook table, a hook file and a plugin of ours, each changed by hand.
             writeFile(sandboxHome / ".qwen" / "settings.json", R"({"hooks": {}})");
             fs::remove(sandboxHome / ".copilot" / "hooks" / "morlune.json");
             // The changed plugin still mentions the script's name, yet must count as not wired:
             // finding the name somewhere in the file is not enough.
             writeFile(sandboxHome / ".config" / "opencode" / "plugins" / "morlune.js",
                       "// morlune-status.sh, changed\n");
         },
         1,
         {warn + "Claude Code" + dash + "hook not wired, scripts current; no record yet",
          ok + "Codex" + dash + "hook wired, scripts current; no record yet",
          ok + "Gemini CLI" + dash + "hook wired, scripts current; no record yet",
          warn + "Copilot" + dash + "hook not wired, scripts current; no record yet",
          warn + "Qwen Code" + dash + "hook not wired, scripts current; no record yet",
          warn + "opencode" + dash + "hook not wired, scripts current; no record yet"},
         [](const nlohmann::json& j) {
             EXPECT_EQ(false, j["agents"][0]["wired"]);
             EXPECT_EQ(false, j["agents"][0]["ok"]);
             EXPECT_EQ(true, j["agents"][2]["ok"]);
             EXPECT_EQ(false, j["agents"][3]["wired"]);
         }},
        {"stale scripts",
         [&] {
             install();
             // One agent's copy of the script is altered. The others keep their own copies, so
             // Codex alone may turn to a warning while its hook still counts as wired.
             writeFile(sandboxHome / ".codex" / "hooks" / "morlune-status.sh", "#!/bin/sh\n");
         },
         1,
         {claudeInPlace + "no record yet",
          warn + "Codex" + dash + "hook wired, scripts missing or changed; no record yet",
          ok + "Gemini CLI" + dash + "hook wired, scripts current; no record yet"},
         [](const nlohmann::json& j) { EXPECT_EQ(false, j["agents"][1]["scriptsCurrent"]); }},
        {"extension missing from one editor's index",
         [&] {
             install();
             // The extension's files stay in place and the index no longer lists them. Both
             // editors have version 0.1.0, so the entry in the index alone makes the difference.
             writeFile(sandboxHome / ".cursor" / "extensions" / "extensions.json", "[]");
         },
         1,
         {ok + "VS Code" + dash + "extension 0.1.0, listed in extensions.json",
          warn + "Cursor" + dash + "extension 0.1.0, not listed in extensions.json"},
         [](const nlohmann::json& j) {
             EXPECT_EQ(true, j["editors"][0]["ok"]);
             EXPECT_EQ(false, j["editors"][1]["listed"]);
         }},
        {"app older than carried",
         [&] {
             install();
             const fs::path plist = app / "Contents" / "Info.plist";
             std::string text = readFile(plist);
             const std::string version = "<string>1.0</string>";
             // Replaces the first "<string>1.0</string>" in the plist. If the version there
             // changes, find returns npos and replace throws, so this text has to be kept in step
             // with it.
             text.replace(text.find(version), version.size(), "<string>0.9</string>");
             writeFile(plist, text);
         },
         1,
         {warn + "Morlune App" + dash + "version 0.9 in " + app.string() +
          "; the installer carries 1.0"},
         [](const nlohmann::json& j) {
             EXPECT_EQ("0.9", j["app"]["version"]);
             EXPECT_EQ(false, j["app"]["current"]);
         }},
    };
    for (const auto& home : homes) {
        SCOPED_TRACE(home.name);
        fs::remove_all(root);
        home.prepare();
        // The first home prepares nothing, so the sandbox may be missing. An empty map of the same
        // type then stands for its tree.
        const auto before = fs::exists(root) ? snapshotOf(root) : decltype(snapshotOf(root)){};
        const ProgramRun text = runInstaller(headless({"LANG=C.UTF-8"}), temp.path(),
                                             {.arguments = {"status"}, .as = {}});
        EXPECT_EQ(home.status, text.status) << text.out << text.err;
        EXPECT_EQ("", text.err);
        // The report has to begin with the root line, which also gives the first item the line
        // break that the search below expects before it.
        EXPECT_EQ(0u, text.out.find(rootLine())) << text.out;
        for (const auto& line : home.lines)
            EXPECT_NE(std::string::npos, text.out.find("\n" + line + "\n")) << line << "\n"
                                                                            << text.out;

        const ProgramRun json = runInstaller(headless({"LANG=C.UTF-8"}), temp.path(),
                                             {.arguments = {"status", "--json"}, .as = {}});
        EXPECT_EQ(home.status, json.status);
        const nlohmann::json report = checkedReport(json, temp.path(), MORLUNE_STATUS_SCHEMA);
        // The JSON's `ok` and the exit status must tell the same: true exactly when the status is
        // 0.
        EXPECT_EQ(home.status == 0, report["ok"]);
        home.json(report);

        // Quiet, only what is not in place.
        const ProgramRun quiet = runInstaller(headless({"LANG=C.UTF-8"}), temp.path(),
                                              {.arguments = {"status", "--quiet"}, .as = {}});
        EXPECT_EQ(home.status, quiet.status);
        // Checks both directions with one comparison: a warning must be in the quiet report, and
        // an [ok  ], a [skip] or a closing sentence must not.
        for (const auto& line : home.lines)
            EXPECT_EQ(line.starts_with(warn), quiet.out.find(line + "\n") != std::string::npos)
                << line << "\n"
                << quiet.out;
        EXPECT_EQ(fs::exists(root) ? snapshotOf(root) : decltype(snapshotOf(root)){}, before);
        // The empty map above would equal an empty folder too, so the existence is checked
        // separately: status must not make the sandbox, not even its top folder.
        EXPECT_EQ(home.name != std::string("nothing"), fs::exists(root));
    }
    // In Chinese, every word but the names.
    const ProgramRun chinese = runInstaller(headless({"LANG=zh_CN.UTF-8"}), temp.path(),
                                            {.arguments = {"status"}, .as = {}});
    // Depends on the last home of the table, the one with app 0.9, which is still in place here. A
    // home added after it would change what this report says.
    EXPECT_NE(std::string::npos, chinese.out.find("[warn] Morlune App" + dash + "版本 0.9，位于 " +
                                                  app.string() + "；安装程序携带的是 1.0\n"))
        << chinese.out;
    EXPECT_NE(std::string::npos,
              chinese.out.find("有些没有就位：运行 morlune-installer install 补上\n"));
}

// The uninstall the installed app carries is the installer's own: over the same homes it leaves
// the same tree and says the same, also where it takes out the very app it runs from and gives
// the user's config files back.
TEST_F(InstallerRun, AppsOwnUninstallEndsAsTheInstallersDoes) {
    const fs::path sandboxHome = root / "home";
    const fs::path app = root / "Applications" / "Morlune.app";
    // Both uninstalls are compared once as text and once as JSON.
    const std::vector<std::string> arguments[] = {{}, {"--json"}};
    const struct {
        const char* name;
        std::function<void()> prepare;
    } homes[] = {
        {"agents and editors",
         [&] {
             for (const char* folder : {".codex", ".gemini", ".copilot", ".vscode", ".cursor"})
                 fs::create_directories(sandboxHome / folder);
         }},
        {"the user's own settings and hooks",
         [&] {
             // With settings and hooks of their own in the file, the uninstall has to take out the
             // wiring and keep the rest.
             writeFile(sandboxHome / ".claude" / "settings.json",
                       R"({"model": "opus", "hooks": {"Stop": [{"hooks": [{"type": "command",)"
                       R"( "command": "~/own.sh"}]}]}})");
             fs::create_directories(sandboxHome / ".qwen");
             writeFile(sandboxHome / ".qwen" / "settings.json", R"({"theme": "dark"})");
         }},
    };
    // Starts from an empty sandbox each time and at the same path, so the two uninstalls meet
    // equal trees and their output, which contains paths, can be compared byte for byte.
    const auto install = [&](const auto& home) {
        fs::remove_all(root);
        home.prepare();
        const ProgramRun run = runInstaller(headless({"LANG=C.UTF-8"}), temp.path());
        EXPECT_EQ(0, run.status) << run.out << run.err;
        // The user changes their settings after the install; both uninstalls keep the change.
        writeFile(sandboxHome / ".claude" / "notes.txt", "mine\n");
    };
    for (const auto& home : homes) {
        for (const auto& flags : arguments) {
            SCOPED_TRACE(std::string(home.name) + (flags.empty() ? "" : " " + flags[0]));
            install(home);
            std::vector<std::string> verb{"uninstall"};
            verb.insert(verb.end(), flags.begin(), flags.end());
            const ProgramRun installers = runInstaller(headless({"LANG=C.UTF-8"}), temp.path(),
                                                       {.arguments = verb, .as = {}});
            // Kept from the installer's own uninstall, before the sandbox is built anew, as the
            // measure for the app's.
            const auto left = snapshotOf(root);

            install(home);
            std::vector<std::string> option{"--uninstall"};
            option.insert(option.end(), flags.begin(), flags.end());
            // The last argument names the program to start, here the copy inside the installed
            // app. It takes `--uninstall` as an option where the installer has a verb; the flags
            // after it are the same.
            const ProgramRun apps = runInstaller(headless({"LANG=C.UTF-8"}), temp.path(),
                                                 {.arguments = option, .as = {}},
                                                 app / "Contents" / "MacOS" / "morlune");
            EXPECT_EQ(installers.status, apps.status) << apps.out << apps.err;
            EXPECT_EQ(0, apps.status);
            EXPECT_EQ(installers.out, apps.out);
            EXPECT_EQ(installers.err, apps.err);
            // The program has removed its own bundle while running from it.
            EXPECT_FALSE(fs::exists(app));
            EXPECT_EQ(left, snapshotOf(root));
        }
    }

    // It takes the installer's flags and variables, refuses as the installer does, and a dry
    // run changes nothing.
    install(homes[0]);
    // One snapshot serves the three refusals and the dry run: none of them may change a thing, so
    // a single comparison at the end covers all four.
    const auto before = snapshotOf(root);
    const fs::path morlune = app / "Contents" / "MacOS" / "morlune";
    // The three ways to be refused: a verb where none fits, an unknown option, and a variable that
    // contradicts `--uninstall`. The first entry spells out its type so that the bare braces after
    // it take the same one.
    for (const auto& [arguments, variables] :
         {std::pair{std::vector<std::string>{"install"}, std::vector<std::string>{}},
          {{"--bogus"}, {}},
          {{}, {"MORLUNE_INSTALL_ACTION=install"}}}) {
        std::vector<std::string> option{"--uninstall"};
        option.insert(option.end(), arguments.begin(), arguments.end());
        auto environment = headless({"LANG=C.UTF-8"});
        environment.insert(environment.end(), variables.begin(), variables.end());
        const ProgramRun refused =
            runInstaller(environment, temp.path(), {.arguments = option, .as = {}}, morlune);
        EXPECT_EQ(2, refused.status) << refused.out << refused.err;
        EXPECT_EQ("", refused.out);
        EXPECT_NE("", refused.err);
    }
    const ProgramRun dry =
        runInstaller(headless({"LANG=C.UTF-8"}), temp.path(),
                     {.arguments = {"--uninstall", "--dry-run"}, .as = {}}, morlune);
    EXPECT_EQ(0, dry.status) << dry.out << dry.err;
    EXPECT_EQ(before, snapshotOf(root));
}

TEST_F(InstallerRun, JsonReportOfAFailedRunSetsTheExitStatus) {
    MORLUNE_REQUIRES_ROOT();
    const std::vector<std::string> json{"LANG=C.UTF-8", "MORLUNE_INSTALL_REPORT=json"};
    runInstaller(headless(json), temp.path());
    const fs::path settings = root / "home" / ".claude" / "settings.json";
    ASSERT_TRUE(setImmutable(settings, true));
    auto uninstall = json;
    uninstall.push_back("MORLUNE_INSTALL_ACTION=uninstall");
    const ProgramRun run = runInstaller(headless(uninstall), temp.path());
    // Taken off before any check and before the remove_all below, which could not delete the file
    // with the flag still set.
    setImmutable(settings, false);
    EXPECT_EQ(1, run.status);
    const nlohmann::json report = checkedReport(run, temp.path());
    EXPECT_EQ(false, report["ok"]);
    // Step 0 is the app, which could be removed; step 1 is the hook, whose wiring sits in the
    // immutable file. The report as a whole is then not ok.
    EXPECT_EQ("removed", report["steps"][0]["status"]);
    EXPECT_EQ("notRemoved", report["steps"][1]["status"]);

    fs::remove_all(root);
    writeFile(root / "Applications", "not a folder");
    const ProgramRun failed = runInstaller(headless(json), temp.path());
    EXPECT_EQ(1, failed.status);
    const nlohmann::json install = checkedReport(failed, temp.path());
    EXPECT_EQ(false, install["ok"]);
    EXPECT_EQ("failed", install["steps"][0]["status"]);
    // The copy failed at a plain file standing in the folder's place, so this step has changed
    // nothing and must say so.
    EXPECT_EQ(false, install["steps"][0]["changed"]);
}

TEST_F(InstallerRun, UnknownReportOrDryRunValueDoesNothing) {
    // Values have to match exactly: "JSON" is not "json", and "yes" and "true" do not stand for 1.
    // An empty report value is refused as well, whereas an empty MORLUNE_INSTALL_ACTION counts as
    // an install.
    for (const std::string variable :
         {"MORLUNE_INSTALL_REPORT=JSON", "MORLUNE_INSTALL_REPORT=", "MORLUNE_INSTALL_DRYRUN=yes",
          "MORLUNE_INSTALL_DRYRUN=true"}) {
        SCOPED_TRACE(variable);
        const ProgramRun run = runInstaller(headless({"LANG=C.UTF-8", variable}), temp.path());
        EXPECT_EQ(2, run.status);
        EXPECT_EQ("", run.out);
        // Cuts the entry at the equals sign: from "MORLUNE_INSTALL_REPORT=JSON" the message has to
        // contain "MORLUNE_INSTALL_REPORT", so the user learns which variable to correct.
        EXPECT_NE(std::string::npos, run.err.find(variable.substr(0, variable.find('='))))
            << run.err;
        EXPECT_FALSE(fs::exists(root));
    }
}

TEST_F(InstallerRun, RootRefusesAHomeThatBelongsToAnotherUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can run as root";
    const fs::path theirs = temp / "theirs";
    fs::create_directories(theirs / ".claude");
    // The expected messages call this owner "nobody", so the id has to carry that name on the
    // machine. The home's top folder alone changes hands; .claude in it stays root's.
    ASSERT_EQ(0, ::chown(theirs.c_str(), 65534, 65534));
    const auto before = snapshotOf(theirs);
    const fs::path scratch = temp / "scratch";
    fs::create_directories(scratch);
    const std::string home = "HOME=" + theirs.string();
    const std::string english =
        "morlune-installer: running as root, but the home folder " + theirs.string() +
        " belongs to nobody: what an install put there would belong to root, out of nobody's "
        "reach. Nothing was changed. Run the installer as nobody, or set MORLUNE_INSTALL_ROOT "
        "to install into a sandbox.\n";
    const struct {
        const char* name;
        std::vector<std::string> variables;
        // Says which stream holds the message. All three runs use standard error, the one with a
        // window included: that run asks for Qt's offscreen platform, needs no display, and must
        // refuse just as the headless ones do.
        std::string ProgramRun::*channel;
        std::string expected;
    } runs[] = {
        {"headless",
         {home, "LANG=C.UTF-8", "MORLUNE_INSTALL_HEADLESS=1"},
         &ProgramRun::err,
         english},
        {"headless uninstall, in Chinese",
         {home, "LANG=zh_CN.UTF-8", "MORLUNE_INSTALL_HEADLESS=1",
          "MORLUNE_INSTALL_ACTION=uninstall"},
         &ProgramRun::err,
         "morlune-installer：以 root 身份运行，但主文件夹 " + theirs.string() +
             " 属于 nobody：装进去的文件会归 root 所有，nobody 之后无法更改。什么都没有改动。"
             "请以 nobody 身份运行，或设置 MORLUNE_INSTALL_ROOT 装入沙箱。\n"},
        {"window", {home, "LANG=C.UTF-8", "QT_QPA_PLATFORM=offscreen"}, &ProgramRun::err, english},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.name);
        const ProgramRun run = runInstaller(r.variables, scratch);
        EXPECT_EQ(2, run.status);
        EXPECT_EQ(r.expected, run.*r.channel);
        EXPECT_EQ("", run.out);
        EXPECT_EQ(before, snapshotOf(theirs));
    }
    // A sandbox is the way to try it there.
    const ProgramRun sandboxed = runInstaller({home, "LANG=C.UTF-8", "MORLUNE_INSTALL_HEADLESS=1",
                                               "MORLUNE_INSTALL_ROOT=" + root.string()},
                                              scratch);
    // HOME still belongs to someone else, but the sandbox is a folder root makes itself, so
    // nothing stands in the way.
    EXPECT_EQ(0, sandboxed.status) << sandboxed.out;
}

TEST_F(InstallerRun, HeadlessUninstallKeepsTheExtensionAnUnwritableIndexLists) {
    MORLUNE_REQUIRES_ROOT();
    const fs::path extensions = root / "home" / ".vscode" / "extensions";
    // Makes VS Code count as present, so the install puts its extension and an index there.
    fs::create_directories(extensions);
    runInstaller(headless({"LANG=C.UTF-8"}), temp.path());
    const fs::path index = extensions / "extensions.json";
    // Taken after the install, so it holds our copy of the extension and the index that lists it.
    const auto before = treeOf(extensions);
    ASSERT_TRUE(setImmutable(index, true));
    const ProgramRun run =
        runInstaller(headless({"LANG=C.UTF-8", "MORLUNE_INSTALL_ACTION=uninstall"}), temp.path());
    // Lifted straight after the run, ahead of the checks, so the temporary folder can be cleared
    // away whatever they find.
    setImmutable(index, false);
    EXPECT_EQ(1, run.status);
    // Removing the copy while the index cannot be changed would leave an entry that leads to
    // nothing. So the extension stays as a whole and is reported with the file that refused, while
    // the app, the scripts and the settings are still taken away.
    EXPECT_EQ(rootLine() + "uninstalled: App, hook & state files, settings.json wiring\n" +
                  "not removed: editor extension (" + index.string() +
                  ": Operation not permitted)\n",
              run.out);
    // The index still lists the copy, and the copy is still whole.
    EXPECT_EQ(before, treeOf(extensions));
}

}  // namespace
}  // namespace morlune::test
