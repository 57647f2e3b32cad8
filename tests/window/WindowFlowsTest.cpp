// What the installer window does when the user acts: install on a background thread, show the
// outcome, try again, uninstall after confirming, launch the app and quit.
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <thread>

#include "WindowFixture.h"
#include "support/Language.h"
#include "texts/Catalogue.h"
#include "window/WindowModuleRun.h"

namespace morlune::test {
namespace {

using State = CapabilityCard::State;

// The states come in the order of allInstallSteps, app first and extensions last, and so must the
// vectors they are compared with.
std::vector<State> states(const InstallerWindow::Views& views) {
    std::vector<State> all;
    for (const InstallStep step : allInstallSteps) all.push_back(views.card(step)->state());
    return all;
}

std::vector<std::string> statuses(const InstallerWindow::Views& views) {
    std::vector<std::string> all;
    for (const InstallStep step : allInstallSteps) {
        all.push_back(views.card(step)->status().toStdString());
    }
    return all;
}

// What the window tells when the user presses its primary button or its uninstall link.
void pressPrimary(InstallerWindowController& controller) {
    // Emits the window's signal instead of clicking, so it also works on a window that was not
    // shown. The controller reacts before this returns: the tests check the new headline and the
    // hidden button right after it.
    emit controller.window().primaryClicked();
}

void pressUninstall(InstallerWindowController& controller) {
    emit controller.window().uninstallClicked();
}

// Processes events until the run's end shows: the primary button is back.
bool waitForEnd(const InstallerWindow::Views& views) {
    // Asks isHidden, not isVisible, because many tests leave the window itself unshown and
    // isVisible would then stay false. It relies on the press having hidden the button already; if
    // no run started, it returns true at once, so the checks after it must tell the two apart.
    return QTest::qWaitFor([&views] { return !views.primary->isHidden(); }, 10000);
}

// A verbatim detail reads the same in both languages, so tests compare it without `localized`.
StepResult result(InstallStep step, bool ok, const std::string& detail = "detail") {
    return StepResult{step, ok, Text::verbatim(detail)};
}

// An install whose hooks and extension steps went well, with `app` as the app step's result.
InstallReport reportWithApp(StepResult app) {
    // The last, empty member is `notRun`: the report is of a run that took place.
    return {app, {result(InstallStep::hooks, true)}, {result(InstallStep::extensions, true)}, {}};
}

// Everything went well, Codex is wired, and the extension went into two editors.
InstallReport wiredWithEditors() {
    InstallReport report = reportWithApp(result(InstallStep::app, true));
    report.hooks.codex = {CodexOutcome::wired, {}};
    report.extensions.editors = {"VS Code", "Cursor"};
    return report;
}

// Holds the run at each step in turn, so that the window can be compared before and after it
// processes the news of that step. The whole flow runs once per language, each time with a new
// controller.
TEST_F(WindowTest, InstallRunsOffTheGuiThreadAndShowsEachStepAsItStarts) {
    for (const char* tag : bothLanguages) {
        UseLanguage use(tag);
        SCOPED_TRACE(tag);
        installer.installReport = wiredWithEditors();
        installer.holdAt = {InstallStep::app, InstallStep::hooks, InstallStep::extensions};
        const auto controller = makeController();
        InstallerWindow& window = controller->window();
        const InstallerWindow::Views views = window.views();
        window.show();
        const QRect before = window.geometry();
        // In place before the press, so that it covers the run's whole life. Its messages are read
        // at the end of the pass, while the controller still exists.
        const ThreadWarnings warnings;

        pressPrimary(*controller);
        EXPECT_EQ(localized("正在安装", "Installing"), views.headline->text().toStdString());
        EXPECT_EQ(localized("大约需要几秒钟", "This takes a few seconds"),
                  views.subhead->text().toStdString());
        EXPECT_TRUE(views.primary->isHidden());
        EXPECT_FALSE(views.progress->isHidden());
        // The bar stands at 0.04 from the press until the first step is told. It then shows the
        // share of steps already behind: 0, 1/3 and 2/3 as the three start, and 1 at the end.
        EXPECT_DOUBLE_EQ(0.04, views.progress->value());

        for (size_t index = 0; index < std::size(allInstallSteps); ++index) {
            const InstallStep step = allInstallSteps[index];
            SCOPED_TRACE(shown(title(step)));
            // The run holds inside the step it has told of: the window has not changed behind
            // this thread's back, and shows the step once this thread takes its events.
            ASSERT_TRUE(installer.waitUntilHeldAt(step));
            EXPECT_EQ(State::idle, views.card(step)->state());
            // Only now are events processed. The run is still held, so the card cannot pass on to
            // a later state before it is looked at.
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return views.card(step)->state() == State::running; }));
            EXPECT_EQ(localized("进行中", "Working"), views.card(step)->status().toStdString());
            EXPECT_EQ(localized("大约需要几秒钟", "This takes a few seconds"),
                      views.subhead->text().toStdString());
            // The divisor is a double, so the index is not cut to a whole number: for the hooks
            // step, index 1, this expects 0.333, not 0.
            EXPECT_DOUBLE_EQ(index / 3.0, views.progress->value());
            EXPECT_TRUE(views.primary->isHidden());
            installer.letOn();
        }
        ASSERT_TRUE(waitForEnd(views));
        // The run writes this from its own thread without a lock in sight, so it is read only
        // after the window has shown the end.
        EXPECT_NE(std::this_thread::get_id(), installer.runThread);

        EXPECT_EQ(std::vector<State>(3, State::ok), states(views));
        // One status per card in step order: where the app went, which tools the hooks are wired
        // for, and that the extension is in. "Claude + Codex" needs the report's Codex outcome to
        // be `wired`.
        const std::vector<std::string> done = {localized("应用程序", "Applications"),
                                               "Claude + Codex", localized("已装入", "Installed")};
        EXPECT_EQ(done, statuses(views));
        EXPECT_EQ(localized("装好了", "All set"), views.headline->text().toStdString());
        EXPECT_EQ(
            localized("重开会话即可看到状态。Codex 里还要跑一次 /hooks 批准，否则 hook 不会执行。",
                      "Restart your session to see it light up. In Codex, run /hooks once to "
                      "approve — until then it stays inert."),
            views.subhead->text().toStdString());
        EXPECT_EQ(localized("启动 Morlune", "Launch Morlune"),
                  views.primary->title().toStdString());
        EXPECT_TRUE(views.progress->isHidden());
        EXPECT_DOUBLE_EQ(1.0, views.progress->value());

        // The hint names the editors, and the window grew downward by its gap and height.
        const ReloadHintView& hint = *views.reloadHint;
        EXPECT_FALSE(hint.isHidden());
        EXPECT_EQ(localized("还差一步 · VS Code、Cursor 需要重载窗口，跳转高亮才会出现",
                            "One step left · reload VS Code, Cursor to get jump highlights"),
                  hint.line1().toStdString());
        EXPECT_EQ(before.top(), window.geometry().top());
        // The gap is 14 and the hint is as tall as its text needs at a width of 388. A hint 40
        // high would make the window 54 taller, with its top edge left where it was.
        EXPECT_EQ(before.height() + 14 + hint.heightForWidth(388), window.height());
        // QRect::bottom is the last row inside the rectangle, so 1 is added to reach the first row
        // below the cards, then the gap of 14. Cards ending at row 202 would put the hint at 217.
        EXPECT_EQ(
            QRect(26, views.card(InstallStep::app)->parentWidget()->geometry().bottom() + 1 + 14,
                  388, hint.heightForWidth(388)),
            hint.geometry());
        EXPECT_EQ(std::vector<std::string>{}, warnings.messages());
    }
}

// The app step fails while the extension goes in, so the hint shows beside a failure headline. The
// retry must first undo all that the hint did to the layout, and only then show the new outcome.
TEST_F(WindowTest, TryAgainCollapsesTheHintAndInstallsAgain) {
    ExtensionsResult editors{result(InstallStep::extensions, true)};
    editors.editors = {"VS Code", "Cursor", "Windsurf"};
    installer.installReport = reportWithApp(result(InstallStep::app, false, "broken"));
    installer.installReport.extensions = editors;
    const auto controller = makeController();
    InstallerWindow& window = controller->window();
    const InstallerWindow::Views views = window.views();
    window.show();
    const QRect ready = window.geometry();
    pressPrimary(*controller);
    ASSERT_TRUE(waitForEnd(views));
    EXPECT_EQ(localized("安装未完成", "Install incomplete"), views.headline->text().toStdString());
    EXPECT_EQ("broken", views.subhead->text().toStdString());
    const int hint = views.reloadHint->heightForWidth(388);
    // The size is compared with the one from before the first run, so the hint's gap and height
    // must be added exactly once.
    EXPECT_EQ(ready.height() + 14 + hint, window.height());
    EXPECT_EQ(ready.top(), window.geometry().top());
    // In the report's coordinates the hint's slot starts at 109, and the cards start 14 past its
    // end: a hint 40 high puts them at 109 + 14 + 40 = 163. The cards keep their own size of 388
    // by 94.
    EXPECT_NE(std::string::npos, controller->layoutReport().toStdString().find(
                                     "\n  cards y=" + std::to_string(109 + 14 + hint) +
                                     " 388×94\n  slot y=109 388×" + std::to_string(hint) + "\n"));

    // The next press does what this title says, so the test stops here if the button offers
    // something else.
    ASSERT_EQ(localized("重试", "Try again"), views.primary->title().toStdString());
    // The script may be changed from this thread because the first run has ended and the next has
    // not begun.
    installer.installReport = reportWithApp(result(InstallStep::app, true));
    installer.installReport.extensions.skipped = true;
    installer.holdAt = {InstallStep::app};
    pressPrimary(*controller);
    ASSERT_TRUE(installer.waitUntilHeldAt(InstallStep::app));
    // waitUntilHeldAt blocks this thread without processing events, so what shows here is the work
    // of the press alone: the hint is gone, the window has its old geometry, and the cards are
    // idle although the run has already told of its first step.
    EXPECT_TRUE(views.reloadHint->isHidden());
    EXPECT_EQ(ready, window.geometry());
    EXPECT_EQ(std::vector<State>(3, State::idle), states(views));
    EXPECT_TRUE(views.primary->isHidden());
    installer.letOn();
    ASSERT_TRUE(waitForEnd(views));
    // A skipped extension step does not count as a failure: the card has a state of its own, and
    // the button still offers the launch.
    const std::vector<State> done = {State::ok, State::ok, State::skipped};
    EXPECT_EQ(done, states(views));
    EXPECT_EQ(localized("启动 Morlune", "Launch Morlune"), views.primary->title().toStdString());
    EXPECT_EQ(2, installer.runsEnded);
}

TEST_F(WindowTest, CancelledUninstallChangesNothing) {
    installer.installed = true;
    // Set before makeController, which hands `confirm` to the controller.
    confirm = [](QWidget*) { return false; };
    const auto controller = makeController();
    const InstallerWindow::Views views = controller->window().views();
    const auto texts = [&views] {
        return std::vector<std::string>{views.headline->text().toStdString(),
                                        views.subhead->text().toStdString(),
                                        views.primary->title().toStdString()};
    };
    const auto before = texts();
    const auto statusesBefore = statuses(views);
    // The answer comes within this call, so no wait is needed before checking that everything
    // stayed as it was.
    pressUninstall(*controller);
    // A run would have hidden the button at once.
    EXPECT_FALSE(views.primary->isHidden());
    EXPECT_EQ(before, texts());
    EXPECT_EQ(statusesBefore, statuses(views));
    EXPECT_FALSE(views.uninstallButton->isHidden());
}

// One controller goes through three runs per language: an uninstall that finds nothing, an install
// that brings up the hint, and an uninstall that takes things away. Each must replace what the run
// before it left on the window.
TEST_F(WindowTest, UninstallShowsWhatWasRemoved) {
    for (const char* tag : bothLanguages) {
        UseLanguage use(tag);
        SCOPED_TRACE(tag);
        // The pass for the previous language left its list of removed items here; without the
        // reset, the first uninstall would not be an empty one.
        installer.uninstallReport = {};
        installer.installReport = wiredWithEditors();
        const auto controller = makeController();
        const InstallerWindow::Views views = controller->window().views();
        const ThreadWarnings warnings;
        pressUninstall(*controller);  // nothing there yet
        EXPECT_EQ(localized("正在卸载", "Uninstalling"), views.headline->text().toStdString());
        EXPECT_TRUE(views.primary->isHidden());
        ASSERT_TRUE(waitForEnd(views));
        EXPECT_EQ(localized("已卸载", "Uninstalled"), views.headline->text().toStdString());
        EXPECT_EQ(localized("没找到已安装的内容", "Nothing was installed"),
                  views.subhead->text().toStdString());
        // The cards say "Removed" even when there was nothing to remove: what counts is that
        // nothing of their step stays.
        EXPECT_EQ(std::vector<std::string>(3, localized("已移除", "Removed")), statuses(views));
        EXPECT_EQ(std::vector<State>(3, State::idle), states(views));
        EXPECT_EQ(localized("开始安装", "Install"), views.primary->title().toStdString());
        // Nothing waits behind the next key: Return reinstalls only once the button has focus.
        EXPECT_FALSE(views.primary->hasFocus());

        pressPrimary(*controller);
        ASSERT_TRUE(waitForEnd(views));
        // The hint has to be up at this point, or finding it hidden after the uninstall would
        // prove nothing.
        ASSERT_FALSE(views.reloadHint->isHidden());
        // The app's name is verbatim, while the other two items are translated. The subhead joins
        // them with the language's own separator, "、" or a comma and a space.
        const std::vector<Text> removed = {Text::verbatim("App"), texts::uninstall::hookFilesItem(),
                                           texts::uninstall::settingsItem()};
        installer.uninstallReport = {.removed = removed, .failed = {}, .parts = {}, .notRun = {}};
        pressUninstall(*controller);
        ASSERT_TRUE(waitForEnd(views));
        EXPECT_EQ(localized("已移除：App、hook 与状态文件、settings.json 接线",
                            "Removed: App, hook & state files, settings.json wiring"),
                  views.subhead->text().toStdString());
        EXPECT_TRUE(views.reloadHint->isHidden());
        EXPECT_TRUE(views.uninstallButton->isHidden());
        EXPECT_EQ(std::vector<std::string>{}, warnings.messages());
    }
}

// What stays after an uninstall shows as such: the headline, why, the card of its step, and a
// button that tries the uninstall again, without asking again.
TEST_F(WindowTest, UninstallShowsWhatStays) {
    for (const char* tag : bothLanguages) {
        UseLanguage use(tag);
        const std::string appStays = "App (/A/Morlune.app: Operation not permitted)";
        const std::string hookStays =
            "hook & state files (/h/morlune-status.sh: Permission denied)";
        struct Case {
            const char* name;
            InstallStep step;
            std::string stays;
        } cases[] = {
            {"app undeletable", InstallStep::app, appStays},
            {"hook script undeletable", InstallStep::hooks, hookStays},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(tag) + ", " + c.name);
            int asked = 0;
            // Says yes to the first question and no to any later one. If the second press asked
            // again, `asked` would reach 2 and the refused uninstall would leave the old headline
            // in place.
            confirm = [&asked](QWidget*) { return ++asked == 1; };
            // The item that stays is listed twice: in `failed` for the whole run, and in the part
            // of its step. The checks below look for it in the subhead and on that step's card.
            // The removed "editor" must not turn up in the subhead, which tells only of what is
            // left.
            installer.uninstallReport = {
                .removed = {Text::verbatim("editor")},
                .failed = {Text::verbatim(c.stays)},
                .parts = {{.step = c.step, .removed = {}, .failed = {Text::verbatim(c.stays)}}},
                .notRun = {}};
            const auto controller = makeController();
            const InstallerWindow::Views views = controller->window().views();
            pressUninstall(*controller);
            ASSERT_TRUE(waitForEnd(views));
            EXPECT_EQ(localized("卸载未完成", "Uninstall incomplete"),
                      views.headline->text().toStdString());
            EXPECT_EQ(localized("未能移除：", "Not removed: ") + c.stays,
                      views.subhead->text().toStdString());
            for (const InstallStep step : allInstallSteps) {
                SCOPED_TRACE(title(step));
                // Just the card of the step with something left is failed; the other two read as
                // removed, although no part in the report speaks of them.
                const bool left = step == c.step;
                EXPECT_EQ(left ? State::failed : State::idle, views.card(step)->state());
                EXPECT_EQ(
                    left ? localized("未移除", "Not removed") : localized("已移除", "Removed"),
                    views.card(step)->status().toStdString());
            }
            EXPECT_EQ(localized("再次卸载", "Uninstall again"),
                      views.primary->title().toStdString());
            EXPECT_TRUE(views.uninstallButton->isHidden());

            // The retry finds a report without failures, so the window must drop the failed card
            // and offer an install again.
            installer.uninstallReport = {
                .removed = {Text::verbatim("App")}, .failed = {}, .parts = {}, .notRun = {}};
            pressPrimary(*controller);
            ASSERT_TRUE(waitForEnd(views));
            // Still 1 after two uninstalls: the second one went ahead on the first answer.
            EXPECT_EQ(1, asked);
            EXPECT_EQ(localized("已卸载", "Uninstalled"), views.headline->text().toStdString());
            EXPECT_EQ(localized("已移除：", "Removed: ") + "App",
                      views.subhead->text().toStdString());
            EXPECT_EQ(std::vector<State>(3, State::idle), states(views));
            EXPECT_EQ(localized("开始安装", "Install"), views.primary->title().toStdString());
        }
    }
}

// Closes the window during the wait in each language, then lets one more uninstall through to its
// end. The loop comes first because its runs need the other installer still at work.
TEST_F(WindowTest, UninstallWaitingForAnotherInstallerSaysSoAndStaysResponsive) {
    installer.installed = true;
    installer.otherInstallerAtWork = true;
    for (const char* tag : bothLanguages) {
        UseLanguage use(tag);
        SCOPED_TRACE(tag);
        const std::string waiting =
            localized("正在等待另一个安装程序结束…", "Waiting for another installer to finish…");
        // Not const, unlike in most tests here, because the controller is destroyed by hand below.
        auto controller = makeController();
        InstallerWindow& window = controller->window();
        const InstallerWindow::Views views = window.views();
        window.show();
        pressUninstall(*controller);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return views.subhead->text().toStdString() == waiting; }));
        EXPECT_EQ(localized("正在等待", "Waiting"), views.headline->text().toStdString());
        // While waiting the bar is at 0, as no step has started.
        EXPECT_DOUBLE_EQ(0, views.progress->value());

        // The GUI thread goes on with its events while the uninstall waits.
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start(10);
        // Twenty ticks, 10 ms apart, take about 200 ms. They are counted on the GUI thread, so
        // they only come in if the wait is held on another one; the 5 seconds leave room for a
        // slow machine.
        EXPECT_TRUE(QTest::qWaitFor([&ticks] { return ticks >= 20; }, 5000));
        EXPECT_EQ(waiting, views.subhead->text().toStdString());

        // Closing gives the wait up at once, and no step ran.
        QElapsedTimer closing;
        closing.start();
        // The time covers both the close and the controller's end, which has to wait for the run's
        // thread. A run that kept waiting for the other installer would hold it up here.
        window.close();
        controller.reset();
        EXPECT_LT(closing.elapsed(), 1000);
        EXPECT_TRUE(installer.gaveUpWaiting);
        // The flag stays set once a run gives up, so it is cleared for the next language and for
        // the check at the end of the test.
        installer.gaveUpWaiting = false;
    }

    // Once the other installer is done, the uninstall goes on.
    const auto controller = makeController();
    const InstallerWindow::Views views = controller->window().views();
    pressUninstall(*controller);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return views.headline->text().toStdString() == localized("正在等待", "Waiting"); }));
    installer.otherInstallerDone();
    ASSERT_TRUE(waitForEnd(views));
    EXPECT_EQ(localized("已卸载", "Uninstalled"), views.headline->text().toStdString());
    EXPECT_FALSE(installer.gaveUpWaiting);
}

// The button then offers the same run again, which goes on once the other installer is done.
TEST_F(WindowTest, ARunThatCouldNotStartSaysWhyOnceAndTouchesNoCard) {
    installer.installed = true;
    const std::string why = "another installer kept ~/.morlune-installer.lock";
    for (const char* tag : bothLanguages) {
        UseLanguage use(tag);
        struct Case {
            const char* name;
            // A pointer to one of the two press helpers, so that each row chooses the run it
            // begins with.
            void (*press)(InstallerWindowController&);
            std::string headline, action, thenHeadline;
        } cases[] = {
            {"install", pressPrimary, localized("没有开始安装", "Install not started"),
             localized("重试", "Try again"), localized("装好了", "All set")},
            {"uninstall", pressUninstall, localized("没有开始卸载", "Uninstall not started"),
             localized("再次卸载", "Uninstall again"), localized("已卸载", "Uninstalled")},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(tag) + ", " + c.name);
            const Text notRun = Text::verbatim(why);
            // Both reports are scripted for either row; the row's press decides which of them is
            // used.
            installer.installReport = {.app = {}, .hooks = {}, .extensions = {}, .notRun = notRun};
            installer.uninstallReport = {
                .removed = {}, .failed = {}, .parts = {}, .notRun = notRun};
            const auto controller = makeController();
            const InstallerWindow::Views views = controller->window().views();
            // With `installed` set, the cards describe an existing install from the start. Those
            // words must outlast a run that touched nothing.
            const std::vector<std::string> before = statuses(views);
            c.press(*controller);
            ASSERT_TRUE(waitForEnd(views));
            EXPECT_EQ(c.headline, views.headline->text().toStdString());
            EXPECT_EQ(why, views.subhead->text().toStdString());
            EXPECT_EQ(std::vector<State>(3, State::idle), states(views));
            EXPECT_EQ(before, statuses(views));
            EXPECT_EQ(c.action, views.primary->title().toStdString());

            installer.installReport = reportWithApp(result(InstallStep::app, true));
            installer.uninstallReport = {};
            // The primary button is pressed in both rows, also after an uninstall. The headline
            // that follows tells which run it repeated: "All set" for the install, "Uninstalled"
            // for the uninstall.
            pressPrimary(*controller);
            ASSERT_TRUE(waitForEnd(views));
            EXPECT_EQ(c.thenHeadline, views.headline->text().toStdString());
        }
    }
}

TEST_F(WindowTest, AReinstallSaysWhileItQuitsTheRunningApp) {
    installer.installed = true;
    // The scripted installer says it quits a running app only when `appRunning` is set and
    // `sandboxed` is not, so both are needed.
    installer.sandboxed = false;
    installer.appRunning = true;
    installer.holdAt = {InstallStep::app, InstallStep::hooks};
    const auto controller = makeController();
    const InstallerWindow::Views views = controller->window().views();
    pressPrimary(*controller);
    // Waits for the card before reading the subhead, since the run can be held at a step that the
    // window has not yet heard of. It uses EXPECT_TRUE because a fatal assertion cannot return
    // from a lambda that returns a string.
    const auto subheadOnceRunning = [&views](InstallStep step) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return views.card(step)->state() == State::running; }));
        return views.subhead->text().toStdString();
    };
    ASSERT_TRUE(installer.waitUntilHeldAt(InstallStep::app));
    EXPECT_EQ(localized("正在退出运行中的 Morlune…", "Quitting the running Morlune…"),
              subheadOnceRunning(InstallStep::app));
    installer.letOn();
    ASSERT_TRUE(installer.waitUntilHeldAt(InstallStep::hooks));
    // Quitting belongs to the app step, so the usual line is back as soon as the hooks step
    // starts.
    EXPECT_EQ(localized("大约需要几秒钟", "This takes a few seconds"),
              subheadOnceRunning(InstallStep::hooks));
    installer.letOn();
    ASSERT_TRUE(waitForEnd(views));
    EXPECT_EQ(localized("装好了", "All set"), views.headline->text().toStdString());
}

// Return must go to the focused link and not to the primary button, where it would start an
// install. The confirmation declines, so the window stays on its first headline and the same link
// can be tried twice.
TEST_F(WindowTest, ReturnOnTheFocusedUninstallLinkAsksToUninstall) {
    installer.installed = true;
    int asked = 0;
    confirm = [&asked](QWidget*) {
        ++asked;
        return false;
    };
    const auto controller = makeController();
    controller->show();
    InstallerWindow& window = controller->window();
    const InstallerWindow::Views views = window.views();
    // Keyboard focus exists only in an active window; before that, QApplication::focusWidget would
    // be null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_EQ(views.primary, QApplication::focusWidget());
    // The focus widget is asked for anew at each key, because Tab has moved it from the button to
    // the link.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(views.uninstallButton, QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // One question for Return and one for Space.
    EXPECT_EQ(2, asked);
    EXPECT_EQ("Morlune", views.headline->text().toStdString()) << "no install started";
}

TEST_F(WindowTest, ACutSubheadIsWholeInItsTooltipAndToScreenReaders) {
    const auto controller = makeController();
    const InstallerWindow::Views views = controller->window().views();
    const std::string detail =
        "Copy failed: /a/very/long/path/that/goes/on/and/on/Applications/Morlune.app/Contents/"
        "Resources/hooks/morlune-status.sh: No space left on device, and then some more words";
    installer.installReport = reportWithApp(result(InstallStep::app, false, detail));
    pressPrimary(*controller);
    ASSERT_TRUE(waitForEnd(views));
    // Makes sure the detail is too long for the subhead; the tooltip checks below are about a cut
    // text.
    ASSERT_TRUE(views.subhead->isCut());
    EXPECT_EQ(detail, views.subhead->toolTip().toStdString());
    EXPECT_EQ(detail, views.subhead->accessibleDescription().toStdString());

    // A second run on the same window, with a detail that fits: the tooltip and the description of
    // the first must be cleared, not left behind.
    installer.installReport = reportWithApp(result(InstallStep::app, false, "short"));
    pressPrimary(*controller);
    ASSERT_TRUE(waitForEnd(views));
    EXPECT_FALSE(views.subhead->isCut());
    EXPECT_EQ("", views.subhead->toolTip().toStdString());
    EXPECT_EQ("", views.subhead->accessibleDescription().toStdString());
}

// Answers the dialog that is about to open with `act`, once it is there.
void whenDialogOpens(const std::function<void(QMessageBox&)>& act) {
    // On the heap because this function returns before the dialog is there. The dialog runs an
    // event loop of its own, blocking the caller, and the timer goes on firing inside that loop.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* dialog = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Nothing to answer yet, so the next tick, 10 ms later, looks again.
        if (!dialog || !dialog->isVisible()) return;
        // The timer is stopped before `act`, which may process events and would otherwise be
        // called again for the same dialog. It is deleted later, not at once, because this is its
        // own slot.
        poll->deleteLater();
        poll->stop();
        act(*dialog);
    });
    poll->start(10);
}

// Opens the real message box, not the fixture's `confirm`. Only the destructive button may answer
// yes; Return, Escape and closing the box must each come out as no.
TEST_F(WindowTest, TheRealDialogAsksWithCancelAsDefault) {
    for (const char* tag : bothLanguages) {
        UseLanguage use(tag);
        SCOPED_TRACE(tag);
        struct Case {
            const char* name;
            std::function<void(QMessageBox&)> answer;
            bool confirmed;
        } cases[] = {
            {"Return", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, false},
            {"Uninstall pressed",
             [](QMessageBox& box) {
                 // Found by role and not by title, so the same row works in both languages.
                 for (QAbstractButton* button : box.buttons())
                     if (box.buttonRole(button) == QMessageBox::DestructiveRole) button->click();
             },
             true},
            {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, false},
            {"closed", [](QMessageBox& box) { box.close(); }, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            std::string message, buttons;
            // Has to be set up before askToUninstall, which returns only once the dialog is
            // answered. For the same reason the lambda may write to this pass's local variables by
            // reference.
            whenDialogOpens([&](QMessageBox& box) {
                message = box.text().toStdString();
                EXPECT_EQ(QMessageBox::Warning, box.icon());
                EXPECT_EQ(
                    localized(
                        "将移除 App、状态 hook、settings.json 与 Codex hooks.json 里的接线，"
                        "以及编辑器扩展。你自己的其它 hook 不受影响。",
                        "Removes the app, the status hook, its wiring in settings.json and in "
                        "Codex's hooks.json, and the editor extension. Your own hooks are left "
                        "untouched."),
                    box.informativeText().toStdString());
                // Both names are read before the box is answered. "Cancel|Cancel" means that
                // Return and Escape lead to the same button.
                buttons = box.defaultButton()->text().toStdString() + "|" +
                          box.escapeButton()->text().toStdString();
                c.answer(box);
            });
            // Blocks here until the timer set up above has answered the dialog.
            EXPECT_EQ(c.confirmed,
                      askToUninstall(nullptr, WindowPresenter(language()).words().uninstall));
            EXPECT_EQ(localized("卸载 Morlune？", "Uninstall Morlune?"), message);
            EXPECT_EQ(localized("取消|取消", "Cancel|Cancel"), buttons);
        }
    }
}

TEST_F(WindowTest, LaunchStartsTheInstalledAppAndQuits) {
    const auto controller = makeController();
    const InstallerWindow::Views views = controller->window().views();
    pressPrimary(*controller);
    ASSERT_TRUE(waitForEnd(views));
    ASSERT_EQ(localized("启动 Morlune", "Launch Morlune"), views.primary->title().toStdString());

    // Only against a hang: the quit comes as soon as the event loop runs.
    QTimer safety;
    safety.setSingleShot(true);
    // Ends the event loop with 1, so that a quit which does not come fails the check for 0 below
    // instead of hanging the program.
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    safety.start(5000);
    pressPrimary(*controller);
    // The launch is made within the press itself, before any event is processed.
    EXPECT_EQ(1, installer.launches);
    // The launch failed; the installer quits all the same.
    EXPECT_EQ(0, QCoreApplication::exec());
    EXPECT_EQ(1, installer.runsEnded) << "the button launched, and installed nothing";
}

TEST_F(WindowTest, ClosingWhileInstallingWaitsForTheInstall) {
    // Keeps the install unfinished while the window closes; otherwise the run could be over before
    // the controller goes.
    installer.holdAt = {InstallStep::app};
    auto controller = makeController();
    controller->window().show();
    pressPrimary(*controller);
    ASSERT_TRUE(installer.waitUntilHeldAt(InstallStep::app));
    // Closing the window alone does not end the run, which is still held at its first step.
    controller->window().close();
    // Let on only once the window is going away, which it tells by giving up any wait.
    std::thread release([this] {
        // This needs a second thread, since controller.reset() blocks the test's thread until the
        // install is over. Should the window not tell within ten seconds, the expectation fails,
        // but letOn still follows and the reset is not stuck.
        EXPECT_TRUE(installer.waitUntilGivenUp());
        installer.letOn();
    });
    controller.reset();  // as the application does when it ends
    // Joined before the count is read, and before the fixture that the thread uses goes away.
    release.join();
    EXPECT_EQ(1, installer.runsEnded) << "the install ran to its end";
}

TEST_F(WindowTest, WindowModuleRunShowsTheWindowOnceTheEventLoopRuns) {
    // Counts only installer windows that are visible, so a former window that is hidden but not
    // yet deleted does not count as a second one.
    const auto shownWindows = [] {
        int shown = 0;
        for (const QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<const InstallerWindow*>(widget) && widget->isVisible()) ++shown;
        return shown;
    };
    WindowModuleRun windowed(installer, language());
    // Constructing the module run shows nothing; the window appears with showWindow.
    EXPECT_EQ(0, shownWindows());
    windowed.showWindow();
    EXPECT_EQ(1, shownWindows());
    // A second window replaces the first.
    windowed.showWindow();
    EXPECT_EQ(1, shownWindows());
    EXPECT_TRUE(WindowModuleRun::quitsOnLastWindowClosed());
}

}  // namespace
}  // namespace morlune::test
