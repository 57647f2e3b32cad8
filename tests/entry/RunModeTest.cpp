/*
 * Checks how the installer picks its run mode and display from the environment, and what a run
 * without a window prints. The first two tests are tables fed to pure choices: an environment goes
 * in, a mode or display comes out. The others format step results into report lines and drive a
 * whole headless run against a lock that another installer holds, with string streams in place of
 * the real output.
 */
#include <gtest/gtest.h>

#include "entry/HeadlessRun.h"
#include "entry/RunMode.h"
#include "entry/WindowModuleStart.h"

#include <sstream>

#include "support/Language.h"
#include "support/LockedOutSystem.h"
#include "support/TempFolder.h"
#include "support/TestSystem.h"

namespace morlune::test {
namespace {

// Only the exact text "1" switches a mode on; "true", "01" or a stray space count as not set. Such
// a value does not block the next choice either: headless "yes" beside layout "1" still gives the
// layout report. When both are "1", headless wins.
TEST(RunMode, ValuesCountOnlyWhenExact) {
    struct Case {
        const char* name;
        Environment environment;
        RunMode expected;
    } cases[] = {
        {"nothing set", {}, RunMode::window},
        {"headless", {{"MORLUNE_INSTALL_HEADLESS", "1"}}, RunMode::headless},
        {"headless wins over layout",
         {{"MORLUNE_INSTALL_HEADLESS", "1"}, {"MORLUNE_INSTALL_DUMPLAYOUT", "1"}},
         RunMode::headless},
        {"layout", {{"MORLUNE_INSTALL_DUMPLAYOUT", "1"}}, RunMode::layoutReport},
        {"true is not 1", {{"MORLUNE_INSTALL_HEADLESS", "true"}}, RunMode::window},
        {"leading space", {{"MORLUNE_INSTALL_HEADLESS", " 1"}}, RunMode::window},
        {"trailing space", {{"MORLUNE_INSTALL_HEADLESS", "1 "}}, RunMode::window},
        {"01", {{"MORLUNE_INSTALL_HEADLESS", "01"}}, RunMode::window},
        {"yes, then layout",
         {{"MORLUNE_INSTALL_HEADLESS", "yes"}, {"MORLUNE_INSTALL_DUMPLAYOUT", "1"}},
         RunMode::layoutReport},
        {"uninstall alone opens the window",
         {{"MORLUNE_INSTALL_ACTION", "uninstall"}},
         RunMode::window},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, chooseRunMode(c.environment));
    }
}

// Each row is asked twice, for the window and for the layout report. They differ only where no
// display is found: the window reports it missing, while the report can be drawn offscreen. A
// platform named in QT_QPA_PLATFORM comes first, then Wayland, then X11, and an empty variable
// counts as unset.
TEST(RunMode, DisplayForTheWindowRuns) {
    struct Case {
        const char* name;
        Environment environment;
        Display window;
        Display report;
    } cases[] = {
        {"nothing", {}, Display::missing, Display::offscreen},
        {"empty DISPLAY", {{"DISPLAY", ""}}, Display::missing, Display::offscreen},
        {"X11", {{"DISPLAY", ":0"}}, Display::x11, Display::x11},
        {"Wayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, Display::wayland, Display::wayland},
        {"Wayland with X11 beside it",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}},
         Display::wayland,
         Display::wayland},
        {"empty WAYLAND_DISPLAY",
         {{"WAYLAND_DISPLAY", ""}, {"DISPLAY", ":0"}},
         Display::x11,
         Display::x11},
        {"platform chosen",
         {{"QT_QPA_PLATFORM", "vnc"}, {"WAYLAND_DISPLAY", "wayland-0"}},
         Display::chosen,
         Display::chosen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.window, displayFor(RunMode::window, c.environment));
        EXPECT_EQ(c.report, displayFor(RunMode::layoutReport, c.environment));
    }
}

TEST(HeadlessReport, LinesAlignTheirTags) {
    const std::string dash = "\xE2\x80\x94";  // the em dash, U+2014
    StepResult failed{InstallStep::app, false, Text::verbatim("Copy failed: x")};
    StepResult skipped{InstallStep::extensions, true, Text::verbatim("none")};
    skipped.skipped = true;
    // Both flags at once: failure has to win, or a failed step would be reported as merely
    // skipped.
    StepResult failedAndSkipped = skipped;
    failedAndSkipped.ok = false;
    StepResult done{InstallStep::hooks, true, Text::verbatim("wired")};
    const Language english = Language::english;

    EXPECT_EQ("[FAIL] Morlune App " + dash + " Copy failed: x", reportLine(failed, english));
    EXPECT_EQ("[skip] Editor extension " + dash + " none", reportLine(skipped, english));
    EXPECT_EQ("[FAIL] Editor extension " + dash + " none", reportLine(failedAndSkipped, english));
    // "ok" is padded to four characters, the width of FAIL and skip, so the step names start in
    // the same column.
    EXPECT_EQ("[ok  ] Status hook " + dash + " wired", reportLine(done, english));
}

// A refused run must say so on standard error alone. Standard output stays empty for the JSON
// format too, so a program reading it never meets prose there.
TEST(HeadlessReport, AnotherInstallerKeepingTheLockIsOneRefusalOnStandardError) {
    TempFolder temp;
    const InstallPaths paths{temp / "Applications", temp / "home", true};
    fs::create_directories(paths.applications);
    fs::create_directories(paths.home);
    // All four pairs of action and format must give the same refusal, each on a fresh system and
    // core so that no waiting carries over.
    for (const auto action : {Action::install, Action::uninstall})
        for (const auto report : {ReportFormat::text, ReportFormat::json}) {
            SCOPED_TRACE(verbName(action));
            TestSystem machine(temp.path());
            // An hour is far beyond the 60 s the installer waits, so the lock cannot come free in
            // time and the run has to give up.
            LockedOutSystem system(machine, paths.home / ".morlune-installer.lock",
                                   std::chrono::hours(1));
            InstallerCore core(paths, system);
            std::ostringstream out, err;
            const int status = runHeadless(
                core, HeadlessOptions{.action = action, .report = report}, language(), out, err);
            // Status 2 marks a run that could not start its work, as opposed to 0 for success.
            EXPECT_EQ(2, status);
            EXPECT_EQ("", out.str());
            EXPECT_EQ(
                "morlune-installer: waiting for another installer to finish…\n"
                "morlune-installer: Another installer is still running — gave up after waiting "
                "60 s; try again once it has finished\n",
                err.str());
        }
}

}  // namespace
}  // namespace morlune::test
