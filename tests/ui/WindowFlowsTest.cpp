// What the installer window does when the user acts: install on a background thread, show the
// outcome, try again, uninstall after confirming, launch the app and quit.
#include <sys/file.h>
#include <unistd.h>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

#include "WindowFixture.h"
#include "appstep/AppIdentity.h"
#include "support/FaultySystem.h"
#include "support/Language.h"
#include "support/RealSystem.h"
#include "ui/Text.h"
#include "ui/WindowedRun.h"

namespace morlune::test {
namespace {

using State = CapabilityCard::State;

// Holds the install inside its first copy until the test lets it go.
class HeldSystem : public SystemWrapper {
  public:
    using SystemWrapper::SystemWrapper;

    // The hold comes before the real copy, so while the test looks around, nothing of this copy is
    // on disk yet. The engine calls this on its own thread, which is the thread that stops.
    Status copy(const fs::path& from, const fs::path& to) override {
        holdHere();
        return SystemWrapper::copy(from, to);
    }
    // Holds the calling thread the first time, until the test lets it go.
    void holdHere() {
        std::unique_lock lock(mutex_);
        // The flag is not reset, so later copies pass straight through. A test that needs a second
        // hold makes a new HeldSystem.
        if (held_) return;
        held_ = true;
        changed_.notify_all();
        // The wait gives up the mutex, which lets waitUntilHeld() and release() get in. The
        // predicate covers spurious wake-ups, and also a release() that came first: then this
        // returns at once.
        changed_.wait(lock, [this] { return released_; });
    }
    // Blocks the calling thread without processing events and without a time limit, so the code
    // under test has to reach a hold. If it already did, this returns at once because held_ stays
    // set.
    void waitUntilHeld() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return held_; });
    }
    void release() {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

  private:
    // Guards both flags, which the engine's thread and the test's thread read and write.
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool released_ = false;
};

// Records the apps it is asked to launch and the environment they would get, and launches none.
class LaunchRecorder : public SystemWrapper {
  public:
    using SystemWrapper::SystemWrapper;
    // Reports a failure, so a test also sees what the controller does when a launch goes wrong.
    Status launchApplication(const fs::path& bundle, const Environment& overrides) override {
        launched.push_back(bundle);
        environments.push_back(overrides);
        return Status::failure(ENOENT, bundle.string() + ": not launched in a test");
    }
    // Both lists grow together: the entries at one index belong to the same call.
    std::vector<fs::path> launched;
    std::vector<Environment> environments;
};

// A copy of the app seems to run until the engine asks it to quit, which holds the engine until
// the test lets it go.
class RunningAppSystem : public HeldSystem {
  public:
    RunningAppSystem(System& target, fs::path bundle)
        : HeldSystem(target), bundle_(std::move(bundle)) {}

    std::vector<RunningApp> runningApplications() override {
        if (quit_) return {};
        // No process stands behind this entry. The overrides below ignore the app they are given,
        // so the pid of 0 and the null handle are not used by them.
        return {RunningApp{.pid = 0,
                           .bundle = bundle_,
                           .bundleIdentifier = appBundleIdentifier(),
                           .handle = nullptr}};
    }
    void terminate(const RunningApp&) override {
        // Set before the hold. When the engine goes on, the app is already gone from
        // runningApplications() and isTerminated() says so.
        quit_ = true;
        holdHere();
    }
    void forceTerminate(const RunningApp&) override {}
    bool isTerminated(const RunningApp&) override { return quit_; }
    // Goes past HeldSystem::copy, because the single hold belongs to terminate(). A copy that came
    // first would otherwise use it up.
    Status copy(const fs::path& from, const fs::path& to) override {
        return SystemWrapper::copy(from, to);
    }

  private:
    fs::path bundle_;
    // Atomic because it is read and written without the mutex of HeldSystem.
    std::atomic<bool> quit_ = false;
};

// Reads the cards in the order of allInstallSteps, so the expected lists in the tests are written
// as app, hooks, extensions.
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

// Processes events until `controller` emits `signal`.
template <typename Signal>
bool waitFor(InstallerWindowController& controller, Signal signal) {
    bool arrived = false;
    // Connect before events are processed again. Results from the engine's thread are posted to
    // this one, so a signal caused by the click just before cannot slip by while no events run.
    const auto connection = QObject::connect(&controller, signal, [&arrived] { arrived = true; });
    // qWaitFor processes events while it waits, which is what delivers the engine's posted
    // results. After 30 seconds it gives up, and the caller's ASSERT_TRUE fails instead of
    // hanging.
    const bool inTime = QTest::qWaitFor([&arrived] { return arrived; }, 30000);
    // The slot writes to a local variable through a reference, so it must be gone before this
    // function returns.
    QObject::disconnect(connection);
    return inTime;
}

bool waitForCompletion(InstallerWindowController& controller) {
    return waitFor(controller, &InstallerWindowController::installFinished);
}

bool waitForUninstall(InstallerWindowController& controller) {
    return waitFor(controller, &InstallerWindowController::uninstallFinished);
}

// Empty folders are enough for the installer to count Codex, VS Code and Cursor as present.
// Without them the extension step is skipped, as the try-again test shows.
void makeEditorsAndCodex(const fs::path& home) {
    for (const char* folder : {".codex", ".vscode", ".cursor"})
        fs::create_directories(home / folder);
}

// Follows one real install from the click to the end. The hold freezes the engine inside its first
// step, so the test can check the window before any step has been shown, then let it run and
// compare signals, cards, texts and geometry.
TEST_F(WindowTest, InstallRunsOffTheGuiThreadAndReportsInStepOrder) {
    makeEditorsAndCodex(paths.home);
    for (const char* language : bothLanguages) {
        UseLanguage use(language);
        SCOPED_TRACE(language);
        // An app in place as carried is not copied again, and the hold is on the copy.
        fs::remove_all(paths.installedApp());
        // Made anew for each language, because one HeldSystem holds once.
        HeldSystem held(system);
        const auto controller = makeController(held);
        InstallerWindow& window = controller->window();
        const InstallerWindow::Views views = window.views();
        window.show();
        // Taken after show() and before the install, as the base for checking how far the window
        // grew.
        const QRect before = window.geometry();

        std::vector<std::string> events;
        QObject::connect(
            controller.get(), &InstallerWindowController::stepStarted, [&](InstallStep step) {
                // Read before the push, so it counts the steps already started: 0, 1 and 2 give a
                // progress of 0, 1/3 and 2/3.
                const auto index = events.size();
                events.push_back(title(step));
                // A slot connected without a receiver object runs on the thread that emits, so
                // this checks where the controller emits its signal.
                EXPECT_EQ(QApplication::instance()->thread(), QThread::currentThread());
                EXPECT_EQ(State::running, views.card(step)->state());
                EXPECT_EQ(localized("进行中", "Working"), views.card(step)->status().toStdString());
                EXPECT_DOUBLE_EQ(index / 3.0, views.progress->value());
            });
        QObject::connect(controller.get(), &InstallerWindowController::installFinished,
                         [&] { events.push_back("completion"); });
        const ThreadWarnings warnings;

        // Returns while the install is still going. The checks right after it cover what the click
        // changes by itself, before any events are processed.
        controller->onPrimaryClicked();
        EXPECT_EQ(localized("正在安装", "Installing"), views.headline->text().toStdString());
        EXPECT_EQ(localized("大约需要几秒钟", "This takes a few seconds"),
                  views.subhead->text().toStdString());
        EXPECT_TRUE(views.primary->isHidden());
        EXPECT_FALSE(views.progress->isHidden());
        // A small start value shows that something is happening. The first step sets the bar to 0
        // / 3, as the slot above expects.
        EXPECT_DOUBLE_EQ(0.04, views.progress->value());

        // The engine is inside its app step and has posted that step's start, which waits for
        // this thread: no view has changed behind its back.
        held.waitUntilHeld();
        EXPECT_EQ(State::idle, views.card(InstallStep::app)->state());
        EXPECT_TRUE(events.empty());
        // Has to come before the wait for completion: the engine stands still until then, and the
        // wait would run into its time limit.
        held.release();
        ASSERT_TRUE(waitForCompletion(*controller));

        const std::vector<std::string> order = {title(InstallStep::app), title(InstallStep::hooks),
                                                title(InstallStep::extensions), "completion"};
        EXPECT_EQ(order, events);
        EXPECT_EQ(std::vector<State>(3, State::ok), states(views));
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
        EXPECT_FALSE(views.primary->isHidden());
        EXPECT_TRUE(views.progress->isHidden());
        EXPECT_DOUBLE_EQ(1.0, views.progress->value());
        // With this set, the next click on the primary button launches the app instead of
        // installing again.
        EXPECT_TRUE(controller->launchAfterInstall());

        // The hint names the editors, and the window grew downward by its gap and height.
        const ReloadHintView& hint = *views.reloadHint;
        EXPECT_FALSE(hint.isHidden());
        EXPECT_EQ(localized("还差一步 · VS Code、Cursor 需要重载窗口，跳转高亮才会出现",
                            "One step left · reload VS Code, Cursor to get jump highlights"),
                  hint.line1().toStdString());
        EXPECT_EQ(before.top(), window.geometry().top());
        // The window grows by the gap of 14 and the hint's height at a width of 388, while its top
        // stays put. A hint 40 high makes the window 54 taller.
        EXPECT_EQ(before.height() + 14 + hint.heightForWidth(388), window.height());
        // QRect::bottom() is the last row inside the rectangle, so the 1 steps past it before the
        // gap. Cards at 150 with a height of 94 have their bottom at 243, which puts the hint at
        // 258.
        EXPECT_EQ(
            QRect(26, views.card(InstallStep::app)->parentWidget()->geometry().bottom() + 1 + 14,
                  388, hint.heightForWidth(388)),
            hint.geometry());
        EXPECT_EQ(std::vector<std::string>{}, warnings.messages());
    }
}

StepResult result(InstallStep step, bool ok, const std::string& detail = "detail") {
    return StepResult{step, ok, detail};
}

// An install whose hooks and extension steps went well, with `app` as the app step's result.
InstallReport reportWithApp(StepResult app) {
    // The hooks and extension results are built from just their StepResult, so no Codex outcome is
    // given, no editors are named and no reload hint is due.
    return {app, {result(InstallStep::hooks, true)}, {result(InstallStep::extensions, true)}, {}};
}

// Hands finished reports to finishInstall() without running an install, which reaches combinations
// that are hard to produce on disk. A fresh controller for each case keeps one outcome from
// showing through in the next.
TEST_F(WindowTest, CompletionShowsEachOutcome) {
    for (const char* language : bothLanguages) {
        UseLanguage use(language);
        const std::string restart = localized("重开一个 Claude Code 会话即可看到状态",
                                              "Restart a Claude Code session to see it light up");
        const std::string allSet = localized("装好了", "All set");
        const std::string incomplete = localized("安装未完成", "Install incomplete");
        const std::string launch = localized("启动 Morlune", "Launch Morlune");
        const std::string tryAgain = localized("重试", "Try again");
        const std::string failed = localized("失败", "Failed");

        const StepResult appOk = result(InstallStep::app, true);
        // Without a Codex outcome the hooks card reads "7 events". A failed one turns it into
        // "Claude only", and the full install above, with Codex wired, shows "Claude + Codex".
        const HooksResult hooksOk{result(InstallStep::hooks, true)};
        const ExtensionsResult noEditors{result(InstallStep::extensions, true)};
        ExtensionsResult windsurf{result(InstallStep::extensions, true)};
        windsurf.editors = {"Windsurf"};
        HooksResult claudeOnly{result(InstallStep::hooks, true)};
        // A Codex failure does not fail the step: the card stays ok and the headline says all set,
        // but the note replaces the usual advice to restart. If the app step failed as well, that
        // failure takes the subhead.
        claudeOnly.codex = {CodexOutcome::failed,
                            "Codex: ~/.codex/hooks.json could not be written — as it stands"};
        // Both failed and skipped, to pin down that failure wins on the card.
        ExtensionsResult failedAndSkipped{result(InstallStep::extensions, false, "second failure")};
        failedAndSkipped.skipped = true;
        ExtensionsResult windsurfSkipped = windsurf;
        windsurfSkipped.skipped = true;

        struct Case {
            const char* name;
            InstallReport report;
            std::vector<State> states;
            std::vector<std::string> statuses;
            std::string headline, subhead, title;
            // The hint depends on the extension step alone: it went well, was not skipped and
            // names an editor. That is why the third case expects it although the app failed, and
            // the first does not although Windsurf is named.
            bool hint;
        } cases[] = {
            // A skipped extension step shows no hint, even with editors named.
            {"all ok, no Codex, extension skipped",
             {appOk, hooksOk, windsurfSkipped, {}},
             {State::ok, State::ok, State::skipped},
             {localized("应用程序", "Applications"), localized("7 个事件", "7 events"),
              localized("已跳过", "Skipped")},
             allSet,
             restart,
             launch,
             false},
            {"Codex failed, extension ok without editors",
             {appOk, claudeOnly, noEditors, {}},
             {State::ok, State::ok, State::ok},
             {localized("应用程序", "Applications"), localized("仅 Claude", "Claude only"),
              localized("已装入", "Installed")},
             allSet,
             claudeOnly.codex.note,
             launch,
             false},
            {"app failed, hint for Windsurf",
             {result(InstallStep::app, false, "Copy failed: /A/Morlune.app: No space left"),
              hooksOk, windsurf, {}},
             {State::failed, State::ok, State::ok},
             {failed, localized("7 个事件", "7 events"), localized("已装入", "Installed")},
             incomplete,
             "Copy failed: /A/Morlune.app: No space left",
             tryAgain,
             true},
            {"failed and skipped is failed; the first failure speaks",
             {result(InstallStep::app, false, "first failure"), claudeOnly, failedAndSkipped,
              {}},
             {State::failed, State::ok, State::failed},
             {failed, localized("仅 Claude", "Claude only"), failed},
             incomplete,
             "first failure",
             tryAgain,
             false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(language) + ", " + c.name);
            const auto controller = makeController();
            const InstallerWindow::Views views = controller->window().views();
            controller->finishInstall(c.report);
            EXPECT_EQ(c.states, states(views));
            EXPECT_EQ(c.statuses, statuses(views));
            EXPECT_EQ(c.headline, views.headline->text().toStdString());
            EXPECT_EQ(c.subhead, views.subhead->text().toStdString());
            EXPECT_EQ(c.title, views.primary->title().toStdString());
            // The button's title and its action have to agree: it launches exactly where it says
            // so, and tries again otherwise.
            EXPECT_EQ(c.title == launch, controller->launchAfterInstall());
            EXPECT_EQ(!c.hint, views.reloadHint->isHidden());
            EXPECT_FALSE(views.primary->isHidden());
            EXPECT_TRUE(views.progress->isHidden());
            EXPECT_TRUE(views.uninstallButton->isHidden());
        }
    }
}

// Starts from a made-up failure with the hint open, then clicks and lets a real install run. This
// shows that the window folds back to its first size and that nothing of the failed run stays on
// the cards.
TEST_F(WindowTest, TryAgainCollapsesTheHintAndInstallsAgain) {
    const auto controller = makeController();
    InstallerWindow& window = controller->window();
    const InstallerWindow::Views views = window.views();
    window.show();
    const QRect ready = window.geometry();
    ExtensionsResult editors{result(InstallStep::extensions, true)};
    editors.editors = {"VS Code", "Cursor", "Windsurf"};
    // The failed app step gives the button its "Try again", while the editors put in below open
    // the hint.
    InstallReport report = reportWithApp(result(InstallStep::app, false, "broken"));
    report.extensions = editors;
    controller->finishInstall(report);
    const int hint = views.reloadHint->heightForWidth(388);
    EXPECT_EQ(ready.height() + 14 + hint, window.height());
    EXPECT_EQ(ready.top(), window.geometry().top());
    // The report counts y from the bottom edge, so the hint's slot is at 109 and the cards lie
    // above it by its height and the gap. With a hint 40 high the cards are at 109 + 14 + 40 =
    // 163.
    EXPECT_NE(std::string::npos, controller->layoutReport().toStdString().find(
                                     "\n  cards y=" + std::to_string(109 + 14 + hint) +
                                     " 388×94\n  slot y=109 388×" + std::to_string(hint) + "\n"));

    ASSERT_EQ(localized("重试", "Try again"), views.primary->title().toStdString());
    controller->onPrimaryClicked();
    EXPECT_TRUE(views.reloadHint->isHidden());
    // Compares the whole rectangle, so the window is back at its old place as well as its old
    // size.
    EXPECT_EQ(ready, window.geometry());
    // No events have run since the click, so these idle cards come from the click itself and not
    // from the engine.
    EXPECT_EQ(std::vector<State>(3, State::idle), states(views));
    EXPECT_TRUE(views.primary->isHidden());
    ASSERT_TRUE(waitForCompletion(*controller));
    // No editor in the sandbox: the extension step is skipped this time.
    const std::vector<State> done = {State::ok, State::ok, State::skipped};
    EXPECT_EQ(done, states(views));
    EXPECT_TRUE(controller->launchAfterInstall());
}

TEST_F(WindowTest, CancelledUninstallChangesNothing) {
    markInstalled();
    // Replaced before makeController(), which hands the answer to the controller.
    confirm = [](QWidget*) { return false; };
    const auto controller = makeController();
    const InstallerWindow::Views views = controller->window().views();
    // Reads the labels anew on each call, so the same lambda gives the texts before and after the
    // click.
    const auto texts = [&views] {
        return std::vector<std::string>{views.headline->text().toStdString(),
                                        views.subhead->text().toStdString(),
                                        views.primary->title().toStdString()};
    };
    const auto before = texts();
    const auto statusesBefore = statuses(views);
    controller->onUninstallClicked();
    EXPECT_EQ(before, texts());
    EXPECT_EQ(statusesBefore, statuses(views));
    EXPECT_FALSE(views.uninstallButton->isHidden());
    EXPECT_TRUE(fs::exists(paths.installedApp()));
}

// Uninstalls twice: first with nothing there, then after a real install. Each round ends with
// everything removed, so the second language also starts from an empty sandbox.
TEST_F(WindowTest, UninstallShowsWhatWasRemoved) {
    makeEditorsAndCodex(paths.home);
    for (const char* language : bothLanguages) {
        UseLanguage use(language);
        SCOPED_TRACE(language);
        const auto controller = makeController();
        const InstallerWindow::Views views = controller->window().views();
        const ThreadWarnings warnings;
        controller->onUninstallClicked();  // nothing there yet
        EXPECT_EQ(localized("正在卸载", "Uninstalling"), views.headline->text().toStdString());
        EXPECT_TRUE(views.primary->isHidden());
        ASSERT_TRUE(waitForUninstall(*controller));
        EXPECT_EQ(localized("已卸载", "Uninstalled"), views.headline->text().toStdString());
        EXPECT_EQ(localized("没找到已安装的内容", "Nothing was installed"),
                  views.subhead->text().toStdString());
        // The cards say "Removed" even when nothing was there, since they tell the state after the
        // run. The subhead tells what was really taken away.
        EXPECT_EQ(std::vector<std::string>(3, localized("已移除", "Removed")), statuses(views));
        EXPECT_EQ(std::vector<State>(3, State::idle), states(views));
        EXPECT_EQ(localized("重新安装", "Reinstall"), views.primary->title().toStdString());

        // The button now reads "Reinstall", and its click goes through the ordinary install.
        controller->onPrimaryClicked();
        ASSERT_TRUE(waitForCompletion(*controller));
        // Makes sure that the hint is open, or the check that the uninstall hides it would prove
        // nothing.
        ASSERT_FALSE(views.reloadHint->isHidden());
        controller->onUninstallClicked();
        ASSERT_TRUE(waitForUninstall(*controller));
        EXPECT_EQ(
            localized("已移除：App、hook 与状态文件、settings.json 接线、Codex 接线、编辑器扩展",
                      "Removed: App, hook & state files, settings.json wiring, Codex wiring, "
                      "editor extension"),
            views.subhead->text().toStdString());
        EXPECT_TRUE(views.reloadHint->isHidden());
        EXPECT_TRUE(views.uninstallButton->isHidden());
        EXPECT_FALSE(controller->launchAfterInstall());
        EXPECT_FALSE(fs::exists(paths.installedApp()));
        EXPECT_EQ(std::vector<std::string>{}, warnings.messages());
    }
}

// What stays after an uninstall shows as such: the headline, why, the card of its step, and a
// button that tries the uninstall again.
TEST_F(WindowTest, UninstallShowsWhatStays) {
    makeEditorsAndCodex(paths.home);
    for (const char* language : bothLanguages) {
        UseLanguage use(language);
        struct Case {
            const char* name;
            fs::path stuck;
            InstallStep step;
            std::string item;
        } cases[] = {
            {"app undeletable", paths.installedApp(), InstallStep::app, "App"},
            {"hook script undeletable", paths.hooksDir() / "morlune-status.sh", InstallStep::hooks,
             localized("hook 与状态文件", "hook & state files")},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(language) + ", " + c.name);
            // Each case gets a system of its own over the same folder, so the fault set for one
            // path does not reach the next case.
            TestSystem machine(temp.path());
            machine.resources = MORLUNE_RESOURCES;
            FaultySystem faulty(machine);
            int asked = 0;
            // Says yes to the first question and no to any later one. If the retry asked again, no
            // uninstall would start and the wait for it would fail.
            confirm = [&asked](QWidget*) { return ++asked == 1; };
            const auto controller = makeController(faulty);
            const InstallerWindow::Views views = controller->window().views();
            controller->onPrimaryClicked();
            ASSERT_TRUE(waitForCompletion(*controller));

            // Set after the install, which therefore runs undisturbed. EPERM is where the
            // "Operation not permitted" in the expected subhead comes from.
            faulty.failToRemove(c.stuck, EPERM);
            controller->onUninstallClicked();
            ASSERT_TRUE(waitForUninstall(*controller));
            EXPECT_TRUE(fs::exists(c.stuck));
            EXPECT_EQ(localized("卸载未完成", "Uninstall incomplete"),
                      views.headline->text().toStdString());
            // In English this reads "Not removed: App (<path>: Operation not permitted)". The
            // Chinese text has full-width brackets, so they are localized too.
            EXPECT_EQ(localized("未能移除：", "Not removed: ") + c.item + localized("（", " (") +
                          c.stuck.string() + ": Operation not permitted" + localized("）", ")"),
                      views.subhead->text().toStdString());
            for (const InstallStep step : allInstallSteps) {
                SCOPED_TRACE(title(step));
                // One stuck item marks its own step alone. The other steps were still carried out
                // and read "Removed".
                const bool left = step == c.step;
                EXPECT_EQ(left ? State::failed : State::idle, views.card(step)->state());
                EXPECT_EQ(
                    left ? localized("未移除", "Not removed") : localized("已移除", "Removed"),
                    views.card(step)->status().toStdString());
            }
            EXPECT_EQ(localized("再次卸载", "Uninstall again"),
                      views.primary->title().toStdString());
            EXPECT_TRUE(views.uninstallButton->isHidden());

            // Once it can go, the button takes it away without asking again.
            faulty.failToRemove(c.stuck, 0);
            controller->onPrimaryClicked();
            ASSERT_TRUE(waitForUninstall(*controller));
            EXPECT_EQ(1, asked);
            EXPECT_FALSE(fs::exists(c.stuck));
            EXPECT_EQ(localized("已卸载", "Uninstalled"), views.headline->text().toStdString());
            // Names just the item that was stuck, because the first try already removed the rest.
            EXPECT_EQ(localized("已移除：", "Removed: ") + c.item,
                      views.subhead->text().toStdString());
            EXPECT_EQ(std::vector<State>(3, State::idle), states(views));
            EXPECT_EQ(localized("重新安装", "Reinstall"), views.primary->title().toStdString());
        }
    }
}

// Holds the installer's lock from a process of its own until destroyed.
class OtherInstaller {
  public:
    explicit OtherInstaller(const fs::path& lockFile) {
        int ready[2], done[2];
        EXPECT_EQ(0, ::pipe(ready));
        EXPECT_EQ(0, ::pipe(done));
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(done[1]);
            // The result stays in a variable so that the lock lasts as long as the child does.
            auto lock = test::realSystem().tryLockExclusively(lockFile);
            const char held = lock.ok() ? 1 : 0;
            (void)!::write(ready[1], &held, 1);
            // Nothing is ever written to this pipe: the read returns when its last write end
            // closes. The child closed its own copy above, since otherwise it would wait for
            // itself.
            char any;
            (void)!::read(done[0], &any, 1);  // until the test closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(done[0]);
        // Kept open for as long as the child should hold the lock.
        done_ = done[1];
        char held = 0;
        // Blocks until the child has reported, so the lock is taken by the time the constructor
        // returns. If the child died first, the read gives 0 bytes and the check fails.
        EXPECT_EQ(1, ::read(ready[0], &held, 1));
        EXPECT_EQ(1, held) << "the other installer took the lock";
        ::close(ready[0]);
    }
    ~OtherInstaller() { finish(); }
    // Lets the lock go, as the other installer does when it is done.
    void finish() {
        // Makes a second call harmless: the test may call finish() itself, and the destructor
        // calls it again.
        if (pid_ <= 0) return;
        ::close(done_);
        // Waits for the child to be gone, so its lock is free when finish() returns and no zombie
        // is left.
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
    }

  private:
    pid_t pid_ = 0;
    int done_ = -1;
};

TEST_F(WindowTest, UninstallWaitingForAnotherInstallerSaysSoAndStaysResponsive) {
    markInstalled();
    // Keeps the lock through both languages. It is let go further down, for the last part of the
    // test.
    OtherInstaller other(paths.home / ".morlune-installer.lock");
    for (const char* language : bothLanguages) {
        UseLanguage use(language);
        SCOPED_TRACE(language);
        const std::string waiting =
            localized("正在等待另一个安装程序结束…", "Waiting for another installer to finish…");
        // Not const, because the test destroys this controller in the middle of the wait.
        auto controller = makeController();
        InstallerWindow& window = controller->window();
        const InstallerWindow::Views views = window.views();
        window.show();
        controller->onUninstallClicked();
        ASSERT_TRUE(waitFor(*controller, &InstallerWindowController::waitingForOtherInstaller));
        EXPECT_EQ(localized("正在等待", "Waiting"), views.headline->text().toStdString());
        EXPECT_EQ(waiting, views.subhead->text().toStdString());

        // The GUI thread goes on with its events while the uninstall waits.
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start(10);
        // Twenty ticks of 10 ms take about 200 ms if the event loop is free. A blocked GUI thread
        // gives no ticks, and the check fails after 5 seconds.
        EXPECT_TRUE(QTest::qWaitFor([&ticks] { return ticks >= 20; }, 5000));
        EXPECT_EQ(waiting, views.subhead->text().toStdString());

        // Closing gives the wait up at once, and nothing was removed.
        QElapsedTimer closing;
        closing.start();
        window.close();
        controller.reset();
        // The other installer still has the lock here, so a destructor that waited for the
        // uninstall to get its turn would not return in time.
        EXPECT_LT(closing.elapsed(), 1000);
        EXPECT_TRUE(fs::exists(paths.installedApp()));
    }

    // Once the other installer is done, the uninstall goes on.
    const auto controller = makeController();
    controller->onUninstallClicked();
    ASSERT_TRUE(waitFor(*controller, &InstallerWindowController::waitingForOtherInstaller));
    // Returns when the other process has ended. The engine's thread can then take the lock, and
    // its result arrives during the wait below.
    other.finish();
    ASSERT_TRUE(waitForUninstall(*controller));
    EXPECT_EQ(localized("已卸载", "Uninstalled"),
              controller->window().views().headline->text().toStdString());
    EXPECT_FALSE(fs::exists(paths.installedApp()));
}

// A file with the user's own text stands where the installer wants its lock. The run ends before
// its first step, so the window has to say why while the cards keep what they showed.
TEST_F(WindowTest, ARunThatCouldNotStartSaysWhyOnceAndTouchesNoCard) {
    writeFile(paths.home / ".morlune-installer.lock", "a note of the user's");
    for (const char* language : bothLanguages) {
        UseLanguage use(language);
        SCOPED_TRACE(language);
        auto controller = makeController();
        const InstallerWindow::Views views = controller->window().views();
        std::map<InstallStep, QString> before;
        // The texts are remembered rather than spelled out, since the point is that they do not
        // change.
        for (const auto& [step, card] : views.cards) before[step] = card->status();
        controller->onPrimaryClicked();
        // The signal comes even though no step ran, so whoever waits for the end is not left
        // waiting.
        ASSERT_TRUE(waitFor(*controller, &InstallerWindowController::installFinished));
        EXPECT_EQ(localized("没有开始安装", "Install not started"),
                  views.headline->text().toStdString());
        EXPECT_NE(std::string::npos,
                  views.subhead->text().toStdString().find(".morlune-installer.lock"));
        for (const auto& [step, card] : views.cards) {
            EXPECT_EQ(CapabilityCard::State::idle, card->state());
            EXPECT_EQ(before[step], card->status());
        }
        EXPECT_EQ(localized("重试", "Try again"), views.primary->title().toStdString());
    }
}

TEST_F(WindowTest, AReinstallSaysWhileItQuitsTheRunningApp) {
    markInstalled();
    RunningAppSystem running(system, paths.installedApp());
    // The paths still lead into the test's folder; just the flag differs.
    const auto controller = makeController(running, false);
    const InstallerWindow::Views views = controller->window().views();
    controller->onPrimaryClicked();
    // The engine now stands in terminate(), so the text about quitting cannot move on before it is
    // checked.
    running.waitUntilHeld();
    // Waiting for the hold processed no events. The posted start of the app step reaches the card
    // only now, while events run.
    ASSERT_TRUE(QTest::qWaitFor(
        [&views] { return views.card(InstallStep::app)->state() == State::running; }));
    EXPECT_EQ(localized("正在退出运行中的 Morlune…", "Quitting the running Morlune…"),
              views.subhead->text().toStdString());
    running.release();
    ASSERT_TRUE(waitForCompletion(*controller));
    EXPECT_EQ(localized("装好了", "All set"), views.headline->text().toStdString());
}

TEST_F(WindowTest, ReturnOnTheFocusedUninstallLinkAsksToUninstall) {
    markInstalled();
    int asked = 0;
    // Counts the questions and refuses each one, so that both keys can be tried in one window.
    confirm = [&asked](QWidget*) {
        ++asked;
        return false;
    };
    const auto controller = makeController();
    controller->show();
    InstallerWindow& window = controller->window();
    const InstallerWindow::Views views = window.views();
    // Without an active window there is no focus widget, and the key presses would have no target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_EQ(views.primary, QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(views.uninstallButton, QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // One question for Return and one for Space. More would mean that a key press was handled
    // twice.
    EXPECT_EQ(2, asked);
    // Had Return gone to the primary button instead of the focused link, the headline would say
    // that an install is running.
    EXPECT_EQ("Morlune", views.headline->text().toStdString()) << "no install started";
}

TEST_F(WindowTest, ACutSubheadIsWholeInItsTooltipAndToScreenReaders) {
    const auto controller = makeController();
    const InstallerWindow::Views views = controller->window().views();
    const std::string detail =
        "Copy failed: /a/very/long/path/that/goes/on/and/on/Applications/Morlune.app/Contents/"
        "Resources/hooks/morlune-status.sh: No space left on device, and then some more words";
    controller->finishInstall(reportWithApp(result(InstallStep::app, false, detail)));
    // The detail must be too long for the label, or the checks below would test nothing.
    ASSERT_TRUE(views.subhead->isCut());
    EXPECT_EQ(detail, views.subhead->toolTip().toStdString());
    EXPECT_EQ(detail, views.subhead->accessibleDescription().toStdString());

    // A second report on the same window shows that a short text also clears the tooltip and
    // description left by the long one.
    controller->finishInstall(reportWithApp(result(InstallStep::app, false, "short")));
    EXPECT_FALSE(views.subhead->isCut());
    EXPECT_EQ("", views.subhead->toolTip().toStdString());
    EXPECT_EQ("", views.subhead->accessibleDescription().toStdString());
}

// Answers the dialog that is about to open with `act`, once it is there.
void whenDialogOpens(const std::function<void(QMessageBox&)>& act) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        // Null while no modal widget is open, or when it is not a message box. The timer then
        // tries again 10 ms later.
        auto* dialog = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        // Deletion is put off because the timer is still running this slot. It is stopped before
        // act(), so events processed while answering cannot bring a second answer.
        poll->deleteLater();
        poll->stop();
        act(*dialog);
    });
    poll->start(10);
}

TEST_F(WindowTest, TheRealDialogAsksWithUninstallAsDefault) {
    for (const char* language : bothLanguages) {
        UseLanguage use(language);
        SCOPED_TRACE(language);
        struct Case {
            const char* name;
            std::function<void(QMessageBox&)> answer;
            bool confirmed;
        } cases[] = {
            {"Return", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, true},
            {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, false},
            {"closed", [](QMessageBox& box) { box.close(); }, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            std::string message, buttons;
            // Set up before askToUninstall(), which returns once the dialog is answered. The
            // strings captured by reference are therefore filled when they are compared below.
            whenDialogOpens([&](QMessageBox& box) {
                message = box.text().toStdString();
                EXPECT_EQ(QMessageBox::Warning, box.icon());
                EXPECT_EQ(uninstallWarning(), box.informativeText());
                // The default button comes first and the escape button second, so one comparison
                // covers both their texts and their roles.
                buttons = box.defaultButton()->text().toStdString() + "|" +
                          box.escapeButton()->text().toStdString();
                c.answer(box);
            });
            EXPECT_EQ(c.confirmed, askToUninstall(nullptr));
            EXPECT_EQ(localized("卸载 Morlune？", "Uninstall Morlune?"), message);
            EXPECT_EQ(localized("卸载|取消", "Uninstall|Cancel"), buttons);
        }
    }
}

TEST_F(WindowTest, LaunchStartsTheInstalledAppAndQuitsSoonAfter) {
    // A sandboxed app looks at the sandbox's home; any other gets the installer's environment.
    for (const bool sandboxed : {true, false}) {
        SCOPED_TRACE(sandboxed ? "sandboxed" : "not sandboxed");
        LaunchRecorder recorder(system);
        const auto controller = makeController(recorder, sandboxed);
        controller->finishInstall(reportWithApp(result(InstallStep::app, true)));
        ASSERT_TRUE(controller->launchAfterInstall());

        QTimer safety;
        // Ends the event loop with 1 after 5 seconds if the installer does not quit, so the test
        // fails instead of hanging.
        safety.setSingleShot(true);
        QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        safety.start(5000);
        QElapsedTimer elapsed;
        elapsed.start();
        controller->onPrimaryClicked();
        // The launch failed; the installer quits all the same.
        EXPECT_EQ(0, QCoreApplication::exec());
        // The clock started before the click. The quit must come neither at once nor late: at
        // least 390 ms and less than 3 seconds after it.
        EXPECT_GE(elapsed.elapsed(), 390);
        EXPECT_LT(elapsed.elapsed(), 3000);
        EXPECT_EQ(std::vector<fs::path>{paths.installedApp()}, recorder.launched);
        const Environment home{{"HOME", paths.home.string()}};
        // A sandboxed launch overrides HOME and nothing else. Any other launch passes no overrides
        // at all.
        EXPECT_EQ(std::vector<Environment>{sandboxed ? home : Environment{}},
                  recorder.environments);
    }
}

// Closes the window and destroys the controller while the engine is held in its first copy. The
// files checked at the end can exist only if the destructor waited for the install to finish.
TEST_F(WindowTest, ClosingWhileInstallingWaitsForTheInstall) {
    HeldSystem held(system);
    auto controller = makeController(held);
    controller->window().show();
    controller->onPrimaryClicked();
    held.waitUntilHeld();
    controller->window().close();
    // The release needs a thread of its own, because reset() below blocks this one. The 200 ms
    // give the destructor time to begin waiting first.
    std::thread release([&held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        held.release();
    });
    controller.reset();  // as the application does when it ends
    // Joined before held goes out of scope, since the thread uses it by reference.
    release.join();
    // Every step ran to its end.
    EXPECT_TRUE(fs::exists(paths.installedApp() / "Contents" / "MacOS" / "morlune"));
    // Written by a later step than the copy that was held, so the install went on after the
    // release.
    EXPECT_TRUE(fs::exists(paths.settings()));
}

TEST_F(WindowTest, WindowedRunShowsTheWindowOnceTheEventLoopRuns) {
    // Gives the run a root inside the test's folder, and is what makes its paths sandboxed. The
    // name has spaces on purpose of nothing but being an ordinary path.
    setenv("MORLUNE_INSTALL_ROOT", (temp / "windowed run root").c_str(), 1);
    WindowedRun windowed(test::realSystem());
    // The controller is made by showWindow(), not by the constructor.
    EXPECT_EQ(nullptr, windowed.controller());
    windowed.showWindow();
    // Removed once the window is up and before the checks that can end the test, so the variable
    // does not leak into later tests.
    unsetenv("MORLUNE_INSTALL_ROOT");
    ASSERT_NE(nullptr, windowed.controller());
    EXPECT_TRUE(windowed.controller()->window().isVisible());
    EXPECT_TRUE(windowed.controller()->core().paths.isSandboxed);
    EXPECT_TRUE(WindowedRun::quitsOnLastWindowClosed());
}

}  // namespace
}  // namespace morlune::test
