// The installer as a user starts it: the built program, steered by its environment alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include "ProgramRun.h"
#include "support/TreeSnapshot.h"

namespace morlune::test {
namespace {

// Runs the built installer against a temporary folder and judges it by its output, its exit status
// and the files it leaves. Two homes are kept apart: `home` is what HOME names, while a sandboxed
// run works in the `home` and `Applications` folders under `root`. The blank in "sandbox root"
// takes each sandboxed run through a path with a space.
class InstallerRun : public ::testing::Test {
  protected:
    // Only the outer home is made here; the sandbox root is left to the program or to the test.
    InstallerRun() { fs::create_directories(home); }
    // Takes its list by value, so a caller's list stays as it was and can serve another run.
    std::vector<std::string> headless(std::vector<std::string> more) const {
        more.push_back("MORLUNE_INSTALL_HEADLESS=1");
        more.push_back("MORLUNE_INSTALL_ROOT=" + root.string());
        more.push_back("HOME=" + home.string());
        return more;
    }
    // The line a sandboxed run prints before its results, naming the two folders it works in.
    std::string rootLine() const {
        return "root: " + (root / "Applications").string() + " | " + (root / "home").string() +
               "\n";
    }

    // Must stay the first member: members are initialised in the order of declaration, and both
    // paths below are built from it.
    TempFolder temp;
    fs::path root = temp / "sandbox root";
    fs::path home = temp / "home";
};

// Both languages run in the same sandbox, so the second install meets the files of the first and
// must still report the same steps. The sandbox holds neither Codex nor an editor, which is why
// the reports say that these were skipped.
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
        const ProgramRun run = runInstaller(headless({c.locale}), temp.path());
        // A skipped step is no failure.
        EXPECT_EQ(0, run.status);
        // The whole output is compared, so an extra or missing line fails the test too.
        EXPECT_EQ(rootLine() + c.report, run.out);
        EXPECT_EQ("", run.err);
        EXPECT_TRUE(
            fs::exists(root / "Applications" / "Morlune.app" / "Contents" / "MacOS" / "morlune"));
    }
}

// Each row sets variables that may disagree and names the language that must win. With
// LANG=zh_CN.UTF-8 and LANGUAGE=en_US:zh_CN the first entry of LANGUAGE decides, so the report is
// English although Chinese appears twice.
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runInstaller(headless(c.locale), temp.path());
        // The leading newline ties the match to the start of a line; it is there to find because
        // the root line comes first. The path after the phrase is not compared.
        EXPECT_NE(std::string::npos, run.out.find("\n" + c.expected)) << run.out;
    }
}

TEST_F(InstallerRun, FailedStepSetsTheExitStatus) {
    // A plain file where the applications folder should be: the app cannot be copied.
    writeFile(root / "Applications", "not a folder");
    const ProgramRun run = runInstaller(headless({"LANG=C.UTF-8"}), temp.path());
    EXPECT_EQ(1, run.status);
    // The match stops at the colon, leaving the reason for the failure open.
    EXPECT_NE(std::string::npos, run.out.find("\n[FAIL] Morlune App \xE2\x80\x94 Copy failed: "))
        << run.out;
}

// Uninstalls from a sandbox without an install, then from one with an install, and last shows that
// the action's name is matched with its case: "Uninstall" installs.
TEST_F(InstallerRun, HeadlessUninstall) {
    const auto uninstall = headless({"LANG=C.UTF-8", "MORLUNE_INSTALL_ACTION=uninstall"});
    ProgramRun run = runInstaller(uninstall, temp.path());
    EXPECT_EQ(0, run.status);
    EXPECT_EQ(rootLine() + "uninstalled: (nothing)\n", run.out);
    // is_empty throws for a path that does not exist, so this also needs the run to have left the
    // sandbox's home in place.
    EXPECT_TRUE(fs::is_empty(root / "home"));

    runInstaller(headless({"LANG=C.UTF-8"}), temp.path());
    run = runInstaller(uninstall, temp.path());
    EXPECT_EQ(0, run.status);
    EXPECT_EQ(rootLine() + "uninstalled: App, hook & state files, settings.json wiring\n", run.out);

    // Any other action installs.
    run = runInstaller(headless({"LANG=C.UTF-8", "MORLUNE_INSTALL_ACTION=Uninstall"}), temp.path());
    EXPECT_NE(std::string::npos, run.out.find("[ok  ] Morlune App")) << run.out;
}

// One item that cannot be removed must not hold back the others: the app and the hook files still
// go, the settings are listed with their path and the reason, and the exit status is 1.
TEST_F(InstallerRun, HeadlessUninstallNamesWhatCouldNotBeRemoved) {
    runInstaller(headless({"LANG=C.UTF-8"}), temp.path());
    const fs::path settings = root / "home" / ".claude" / "settings.json";
    // The immutable flag stops root as well, whom mode bits would not. Were it not set, the
    // uninstall would succeed and the checks below would mean nothing, hence the assertion.
    ASSERT_TRUE(setImmutable(settings, true));
    const ProgramRun run =
        runInstaller(headless({"LANG=C.UTF-8", "MORLUNE_INSTALL_ACTION=uninstall"}), temp.path());
    // Lifted before the checks, so the file can be deleted again whatever they find.
    setImmutable(settings, false);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(rootLine() + "uninstalled: App, hook & state files\n" +
                  "not removed: settings.json wiring (" + settings.string() +
                  ": Operation not permitted)\n",
              run.out);
}

// Run as root with another user's home, the program must exit with 2, explain itself and leave
// that home as it was, whether it installs, uninstalls or opens its window.
TEST_F(InstallerRun, RootRefusesAHomeThatBelongsToAnotherUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can run as root";
    const fs::path theirs = temp / "theirs";
    fs::create_directories(theirs / ".claude");
    // The expected messages call the owner nobody, so the machine's user database has to give this
    // id that name.
    ASSERT_EQ(0, ::chown(theirs.c_str(), 65534, 65534));
    const auto before = snapshotOf(theirs);
    // Lies outside the other user's home, so nothing a run puts here can alter the snapshot.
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
        // A pointer to member choosing the stream to check: the headless runs explain themselves
        // on standard output, the window run on standard error.
        std::string ProgramRun::*channel;
        std::string expected;
    } runs[] = {
        {"headless",
         {home, "LANG=C.UTF-8", "MORLUNE_INSTALL_HEADLESS=1"},
         &ProgramRun::out,
         english},
        {"headless uninstall, in Chinese",
         {home, "LANG=zh_CN.UTF-8", "MORLUNE_INSTALL_HEADLESS=1",
          "MORLUNE_INSTALL_ACTION=uninstall"},
         &ProgramRun::out,
         "morlune-installer：以 root 身份运行，但主文件夹 " + theirs.string() +
             " 属于 nobody：装进去的文件会归 root 所有，nobody 之后无法更改。什么都没有改动。"
             "请以 nobody 身份运行，或设置 MORLUNE_INSTALL_ROOT 装入沙盒。\n"},
        {"window", {home, "LANG=C.UTF-8", "QT_QPA_PLATFORM=offscreen"}, &ProgramRun::err, english},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.name);
        const ProgramRun run = runInstaller(r.variables, scratch);
        EXPECT_EQ(2, run.status);
        EXPECT_EQ(r.expected, run.*r.channel);
        // Checked after each run, so a change shows up under the name of the run that made it.
        EXPECT_EQ(before, snapshotOf(theirs));
    }
    // A sandbox is the way to try it there.
    const ProgramRun sandboxed = runInstaller({home, "LANG=C.UTF-8", "MORLUNE_INSTALL_HEADLESS=1",
                                               "MORLUNE_INSTALL_ROOT=" + root.string()},
                                              scratch);
    EXPECT_EQ(0, sandboxed.status) << sandboxed.out;
}

// The extension's copy and the index that lists it must go together or stay together: when the
// index cannot be rewritten, the copy stays, while the other items are still uninstalled.
TEST_F(InstallerRun, HeadlessUninstallKeepsTheExtensionAnUnwritableIndexLists) {
    const fs::path extensions = root / "home" / ".vscode" / "extensions";
    // Made before the install so that it finds an editor to serve; without this folder the
    // extension step would be skipped, as in HeadlessInstallReportsEachStep.
    fs::create_directories(extensions);
    runInstaller(headless({"LANG=C.UTF-8"}), temp.path());
    const fs::path index = extensions / "extensions.json";
    // Taken after the install, so it covers the extension's copy as well as the index.
    const auto before = treeOf(extensions);
    ASSERT_TRUE(setImmutable(index, true));
    const ProgramRun run =
        runInstaller(headless({"LANG=C.UTF-8", "MORLUNE_INSTALL_ACTION=uninstall"}), temp.path());
    setImmutable(index, false);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(rootLine() + "uninstalled: App, hook & state files, settings.json wiring\n" +
                  "not removed: editor extension (" + index.string() +
                  ": Operation not permitted)\n",
              run.out);
    // The index still lists the copy, and the copy is still whole.
    EXPECT_EQ(before, treeOf(extensions));
}

}  // namespace
}  // namespace morlune::test
