/*
 * Runs installs and uninstalls on a worker thread and shows their progress and outcome in the
 * window. A click leads through runInstall or runUninstall to startRun, which waits for the
 * previous thread before it starts the next. The worker changes the window only through post,
 * which queues the change to the controller's own thread, where showStepStarted and then
 * finishInstall or finishUninstall apply it. Each finish also sets primaryAction_, which decides
 * what the next click of the primary button does.
 */
#include "ui/InstallerWindowController.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>

#include "appstep/QuitRunningApp.h"
#include "core/UninstallReport.h"
#include "ui/Text.h"

namespace morlune {

namespace {

constexpr int quitAfterLaunchMs = 400;

// Failure is tested first, so a result that is both not ok and skipped shows as failed; cardStatus
// keeps the same order.
CapabilityCard::State cardState(const StepResult& result) {
    if (!result.ok) return CapabilityCard::State::failed;
    return result.skipped ? CapabilityCard::State::skipped : CapabilityCard::State::ok;
}

// A card's word after the install; the hooks card tells how Codex fared.
QString cardStatus(const StepResult& result, const InstallReport& report) {
    if (!result.ok) return text("失败", "Failed");
    if (result.skipped) return text("已跳过", "Skipped");
    switch (result.step) {
        case InstallStep::app:
            return text("应用程序", "Applications");
        case InstallStep::hooks:
            switch (report.hooks.codex.outcome) {
                case CodexOutcome::absent:
                    return text("7 个事件", "7 events");
                case CodexOutcome::wired:
                    return QStringLiteral("Claude + Codex");
                case CodexOutcome::failed:
                    return text("仅 Claude", "Claude only");
            }
            break;
        case InstallStep::extensions:
            return text("已装入", "Installed");
    }
    // Reached only when the step or the Codex outcome matches none of the cases above.
    return QString();
}

// The subhead after an install without failures, chosen by how Codex fared.
QString doneSubhead(const HooksResult& hooks) {
    // finishInstall asks for this only when no step failed, so a failed Codex still stands under
    // the "All set" headline, and its note takes the place of the usual advice.
    switch (hooks.codex.outcome) {
        case CodexOutcome::wired:
            return text(
                "重开会话即可看到状态。Codex 里还要跑一次 /hooks 批准，否则 hook 不会执行。",
                "Restart your session to see it light up. In Codex, run /hooks once to approve — "
                "until then it stays inert.");
        case CodexOutcome::failed:
            return QString::fromStdString(hooks.codex.note);
        case CodexOutcome::absent:
            break;
    }
    return text("重开一个 Claude Code 会话即可看到状态",
                "Restart a Claude Code session to see it light up");
}

}  // namespace

InstallerWindowController::InstallerWindowController(System& system, ConfirmUninstall confirm)
    : InstallerWindowController(InstallPaths::resolve(system), system, std::move(confirm)) {}

InstallerWindowController::InstallerWindowController(InstallPaths paths, System& system,
                                                     ConfirmUninstall confirm)
    : system_(system),
      core_(std::move(paths), system),
      confirm_(std::move(confirm)),
      window_(std::make_unique<InstallerWindow>(QApplication::windowIcon())) {
    connect(window_.get(), &InstallerWindow::primaryClicked, this,
            &InstallerWindowController::onPrimaryClicked);
    connect(window_.get(), &InstallerWindow::uninstallClicked, this,
            &InstallerWindowController::onUninstallClicked);
    // The callback can run on the worker thread, so it posts the window change instead of making
    // it. exchange returns the earlier value, which means only the first call in a run posts
    // showWaiting. The answer turns false once the destructor has set giveUpWaiting_.
    core_.setKeepWaiting([this] {
        if (!waitShown_.exchange(true)) post([this] { showWaiting(); });
        return !giveUpWaiting_;
    });
    // The order matters: the first state fills in the texts, the window is then sized to them, and
    // centring needs that final size.
    applyFirstState();
    window_->fitToContent();
    window_->centre();
}

InstallerWindowController::~InstallerWindowController() {
    // Set before the wait, or closing the window could block for as long as another installer
    // runs. The wait itself is needed because the worker's function uses core_ and this
    // controller, which must outlive it.
    giveUpWaiting_ = true;
    waitForRun();
}

void InstallerWindowController::show() {
    window_->show();
    window_->raise();
    window_->activateWindow();
    window_->focusPrimary();
}

QString InstallerWindowController::layoutReport() const {
    return window_->layoutReport();
}

void InstallerWindowController::applyFirstState() {
    const QString banner = text("⚠︎ 测试模式：只会写入沙箱目录",
                                "⚠︎ Test mode: writes to a sandbox directory only");
    const bool installed = core_.isAlreadyInstalled();
    const bool sandboxed = core_.paths.isSandboxed;

    // In a sandbox the banner stands even over an existing installation; the button's label and
    // the uninstall offer still follow `installed`.
    QString subhead = banner;
    if (!sandboxed) {
        subhead = installed ? text("已安装 · 版本 1.0", "Installed · version 1.0")
                            : text("菜单栏上的 Claude Code 会话雷达",
                                   "A radar for your Claude Code sessions, in the menu bar");
    }
    FirstState state{
        .subhead = subhead,
        .action = installed ? text("重新安装", "Reinstall") : text("开始安装", "Install"),
        .offersUninstall = installed};
    if (installed) {
        state.statuses = {{InstallStep::app, text("已就位", "In place")},
                          {InstallStep::hooks, text("已接线", "Wired")},
                          {InstallStep::extensions, text("已安装", "Installed")}};
    }
    window_->showFirstState(state);
    // "Reinstall" and "Install" differ in label only: both run the same install.
    primaryAction_ = PrimaryAction::install;
}

void InstallerWindowController::onPrimaryClicked() {
    // primaryAction_ has to change together with the button's label, as this switch never looks at
    // the label.
    switch (primaryAction_) {
        case PrimaryAction::launch:
            return launchApp();
        case PrimaryAction::uninstallAgain:
            // Does not ask confirm_ again: this action is set only after an uninstall, and the
            // first of those was confirmed in onUninstallClicked.
            return runUninstall();
        case PrimaryAction::install:
            return runInstall();
    }
}

void InstallerWindowController::onUninstallClicked() {
    const bool confirmed = confirm_(window_.get());
    // The keys go back to the window, also where no window manager hands them back.
    if (window_->isVisible()) window_->activateWindow();
    if (confirmed) runUninstall();
}

void InstallerWindowController::runInstall() {
    startRun(text("正在安装", "Installing"), [this] {
        // Runs on the worker thread and returns when the install is over; the callback posts each
        // step's start in the meantime.
        auto report = core_.install(
            [this](InstallStep step) { post([this, step] { showStepStarted(step); }); });
        // The report moves into the queued function, so it outlives the worker's own function.
        // std::function needs a copyable callable, so the report must stay copyable.
        post([this, report = std::move(report)] { finishInstall(report); });
    });
}

void InstallerWindowController::runUninstall() {
    startRun(text("正在卸载", "Uninstalling"), [this] {
        auto uninstalled = core_.uninstall(
            [this](InstallStep step) { post([this, step] { showStepStarted(step); }); });
        post([this, uninstalled = std::move(uninstalled)] { finishUninstall(uninstalled); });
    });
}

void InstallerWindowController::startRun(const QString& headline, std::function<void()> work) {
    window_->showRunning(headline, text("大约需要几秒钟", "This takes a few seconds"));

    // The primary button is hidden until the completion, so no run is going on now; the last
    // one's thread may still be winding down after posting its completion.
    waitForRun();
    // Only outside a sandbox is the running app quit; asked here, before the engine uses the
    // system on its own thread.
    quitsRunningApp_ = !core_.paths.isSandboxed && isAppRunning(system_);
    // Cleared after the old thread has ended and before the new one starts, so each run can
    // announce a wait once.
    waitShown_ = false;
    run_.reset(QThread::create(std::move(work)));
    run_->start();
}

void InstallerWindowController::post(std::function<void()> change) {
    // Posted events to one object are delivered in the order they were posted, so the steps'
    // starts always come before the completion, in step order.
    QMetaObject::invokeMethod(this, std::move(change), Qt::QueuedConnection);
}

// Blocks the calling thread until the worker ends, and returns at once if it already has or if
// there was no run yet. The worker queues its changes without waiting for their delivery, so
// blocking the window's thread here does not hold it up.
void InstallerWindowController::waitForRun() {
    if (run_) run_->wait();
}

void InstallerWindowController::showWaiting() {
    window_->showWaitingForOtherInstaller(
        text("正在等待", "Waiting"),
        text("正在等待另一个安装程序结束…", "Waiting for another installer to finish…"));
    emit waitingForOtherInstaller();
}

void InstallerWindowController::showStepStarted(InstallStep step) {
    // The wait for another installer, if any, is over; the app step may quit the running app.
    window_->showStepRunning(
        step, text("进行中", "Working"),
        step == InstallStep::app && quitsRunningApp_
            ? text("正在退出运行中的 Morlune…", "Quitting the running Morlune…")
            : text("大约需要几秒钟", "This takes a few seconds"));
    // Emitted after the window has changed, as are the other signals here, so a directly connected
    // listener finds the new state.
    emit stepStarted(step);
}

// Ends a run that did not take place: `why` becomes the subhead, and `next` must match the label
// in `action`, because the next click performs it.
void InstallerWindowController::finishNotRun(const std::string& why, const QString& headline,
                                             const QString& action, PrimaryAction next) {
    primaryAction_ = next;
    // No card is named: nothing ran, so each stays as the run found it.
    window_->showResults(
        {.headline = headline, .subhead = QString::fromStdString(why), .cards = {}, .action = action},
        false, {});
}

void InstallerWindowController::finishInstall(const InstallReport& report) {
    // Handled before the step results are read, so a run that never began is not shown as a set of
    // finished steps.
    if (report.notRun) {
        finishNotRun(*report.notRun, text("没有开始安装", "Install not started"),
                     text("重试", "Try again"), PrimaryAction::install);
        emit installFinished();
        return;
    }
    RunEnd end;
    const std::vector<StepResult> results = report.steps();
    for (const StepResult& result : results) {
        end.cards.push_back({result.step, cardState(result), cardStatus(result, report)});
    }
    const ExtensionsResult& extensions = report.extensions;
    std::vector<std::string> editorsToReload;
    // Independent of the other steps: if the hooks failed but the extensions went in, their
    // editors are still listed for a reload.
    if (extensions.ok && !extensions.skipped) {
        editorsToReload = extensions.editors;
    }

    // Finds the first failure in the order of report.steps(). With two failed steps the subhead
    // gives the detail of the earlier one, while the cards show both. A skipped step that is ok
    // does not count as a failure.
    const auto failed =
        std::find_if(results.begin(), results.end(), [](const StepResult& r) { return !r.ok; });
    const bool allSet = failed == results.end();
    if (allSet) {
        end.headline = text("装好了", "All set");
        end.subhead = doneSubhead(report.hooks);
        end.action = text("启动 Morlune", "Launch Morlune");
        primaryAction_ = PrimaryAction::launch;
    } else {
        end.headline = text("安装未完成", "Install incomplete");
        end.subhead = QString::fromStdString(failed->detail);
        end.action = text("重试", "Try again");
        primaryAction_ = PrimaryAction::install;
    }
    window_->showResults(end, allSet, editorsToReload);
    emit installFinished();
}

void InstallerWindowController::finishUninstall(const Uninstalled& uninstalled) {
    if (uninstalled.notRun) {
        finishNotRun(*uninstalled.notRun, text("没有开始卸载", "Uninstall not started"),
                     text("再次卸载", "Uninstall again"), PrimaryAction::uninstallAgain);
        emit uninstallFinished();
        return;
    }
    const UninstallReport report = reportUninstall(uninstalled);
    RunEnd end{.headline = QString::fromStdString(report.headline),
               .subhead = QString::fromStdString(report.summary),
               .cards = {},
               .action = report.complete ? text("重新安装", "Reinstall")
                                         : text("再次卸载", "Uninstall again")};
    // Goes through all the steps, so each card gets a new word; a removed part goes back to idle
    // rather than ok.
    for (const InstallStep step : allInstallSteps) {
        const bool left = isLeft(report, step);
        end.cards.push_back({step,
                             left ? CapabilityCard::State::failed : CapabilityCard::State::idle,
                             left ? text("未移除", "Not removed") : text("已移除", "Removed")});
    }
    // The same condition chose the label above: after a complete removal the button installs,
    // otherwise it repeats the uninstall.
    primaryAction_ = report.complete ? PrimaryAction::install : PrimaryAction::uninstallAgain;
    window_->showUninstalled(end);
    emit uninstallFinished();
}

void InstallerWindowController::launchApp() {
    // Fire and forget: the installer quits whether or not the app started. A sandboxed app
    // looks at the sandbox's home, as everything the install wrote there.
    Environment overrides;
    if (core_.paths.isSandboxed) overrides["HOME"] = core_.paths.home.string();
    (void)system_.launchApplication(core_.paths.installedApp(), overrides);
    // The event loop keeps running until the timer fires 400 ms later. Its context is qApp, so the
    // quit does not depend on this controller still existing.
    QTimer::singleShot(quitAfterLaunchMs, qApp, &QCoreApplication::quit);
}

}  // namespace morlune
