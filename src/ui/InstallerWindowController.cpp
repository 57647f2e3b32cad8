#include "ui/InstallerWindowController.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <iterator>

#include "appstep/QuitRunningApp.h"
#include "core/UninstallReport.h"
#include "ui/LayoutReport.h"
#include "ui/Palette.h"
#include "ui/Text.h"

namespace morlune {

namespace {

constexpr int quitAfterLaunchMs = 400;
constexpr qreal startingProgress = 0.04;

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
    return QString();
}

// The subhead after an install without failures, chosen by how Codex fared.
QString doneSubhead(const HooksResult& hooks) {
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
    core_.setKeepWaiting([this] {
        if (!waitShown_.exchange(true)) post([this] { showWaiting(); });
        return !giveUpWaiting_;
    });
    applyFirstState();
    window_->fitToContent();
    window_->centre();
}

InstallerWindowController::~InstallerWindowController() {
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
    return morlune::layoutReport(window_->contentView());
}

void InstallerWindowController::applyFirstState() {
    const QString banner = text("⚠︎ 测试模式：只会写入沙箱目录",
                                "⚠︎ Test mode: writes to a sandbox directory only");
    const bool installed = core_.isAlreadyInstalled();
    const bool sandboxed = core_.paths.isSandboxed;
    InstallerWindow& w = *window_;

    QString subhead = banner;
    if (!sandboxed) {
        subhead = installed ? text("已安装 · 版本 1.0", "Installed · version 1.0")
                            : text("菜单栏上的 Claude Code 会话雷达",
                                   "A radar for your Claude Code sessions, in the menu bar");
    }
    w.setMessage(QStringLiteral("Morlune"), subhead);
    w.primary()->setTitle(installed ? text("重新安装", "Reinstall") : text("开始安装", "Install"));
    w.uninstallButton()->setVisible(installed);
    if (installed) {
        w.card(InstallStep::app)->setStatus(text("已就位", "In place"));
        w.card(InstallStep::hooks)->setStatus(text("已接线", "Wired"));
        w.card(InstallStep::extensions)->setStatus(text("已安装", "Installed"));
    }
    for (const InstallStep step : allInstallSteps) w.card(step)->apply(CapabilityCard::State::idle);
    w.primary()->setFill(Palette::working());
    w.primary()->setEnabled(true);
    w.primary()->show();
    w.progress()->hide();
    primaryAction_ = PrimaryAction::install;
}

void InstallerWindowController::onPrimaryClicked() {
    switch (primaryAction_) {
        case PrimaryAction::launch:
            return launchApp();
        case PrimaryAction::uninstallAgain:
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
        auto report = core_.install(
            [this](InstallStep step) { post([this, step] { showStepStarted(step); }); });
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
    InstallerWindow& w = *window_;
    runHeadline_ = headline;
    w.setMessage(headline, text("大约需要几秒钟", "This takes a few seconds"));
    w.uninstallButton()->hide();
    w.primary()->hide();
    w.progress()->show();
    w.progress()->set(startingProgress, true);
    hideReloadHint();
    for (const InstallStep step : allInstallSteps) w.card(step)->apply(CapabilityCard::State::idle);

    // The primary button is hidden until the completion, so no run is going on now; the last
    // one's thread may still be winding down after posting its completion.
    waitForRun();
    // Only outside a sandbox is the running app quit; asked here, before the engine uses the
    // system on its own thread.
    quitsRunningApp_ = !core_.paths.isSandboxed && isAppRunning(system_);
    waitShown_ = false;
    run_.reset(QThread::create(std::move(work)));
    run_->start();
}

void InstallerWindowController::post(std::function<void()> change) {
    // Posted events to one object are delivered in the order they were posted, so the steps'
    // starts always come before the completion, in step order.
    QMetaObject::invokeMethod(this, std::move(change), Qt::QueuedConnection);
}

void InstallerWindowController::waitForRun() {
    if (run_) run_->wait();
}

void InstallerWindowController::showWaiting() {
    window_->setMessage(runHeadline_, text("正在等待另一个安装程序结束…",
                                           "Waiting for another installer to finish…"));
    emit waitingForOtherInstaller();
}

void InstallerWindowController::showStepStarted(InstallStep step) {
    InstallerWindow& w = *window_;
    CapabilityCard* card = w.card(step);
    card->apply(CapabilityCard::State::running);
    card->setStatus(text("进行中", "Working"));
    // The wait for another installer, if any, is over; the app step may quit the running app.
    w.setMessage(runHeadline_,
                 step == InstallStep::app && quitsRunningApp_
                     ? text("正在退出运行中的 Morlune…", "Quitting the running Morlune…")
                     : text("大约需要几秒钟", "This takes a few seconds"));
    const auto position = std::find(std::begin(allInstallSteps), std::end(allInstallSteps), step);
    if (position != std::end(allInstallSteps)) {
        w.progress()->set(
            qreal(position - std::begin(allInstallSteps)) / qreal(std::size(allInstallSteps)),
            true);
    }
    emit stepStarted(step);
}

void InstallerWindowController::finishInstall(const InstallReport& report) {
    InstallerWindow& w = *window_;
    w.progress()->set(1.0, true);
    const std::vector<StepResult> results = report.steps();
    for (const StepResult& result : results) {
        CapabilityCard* card = w.card(result.step);
        card->apply(cardState(result));
        card->setStatus(cardStatus(result, report));
    }

    const ExtensionsResult& extensions = report.extensions;
    if (extensions.ok && !extensions.skipped && !extensions.editors.empty()) {
        w.reloadHint()->configure(extensions.editors);
        w.setHintExpanded(true);
    }

    const auto failed =
        std::find_if(results.begin(), results.end(), [](const StepResult& r) { return !r.ok; });
    if (failed == results.end()) {
        w.setMessage(text("装好了", "All set"), doneSubhead(report.hooks));
        w.primary()->setTitle(text("启动 Morlune", "Launch Morlune"));
        w.primary()->setFill(Palette::doneFill());
        primaryAction_ = PrimaryAction::launch;
    } else {
        w.setMessage(text("安装未完成", "Install incomplete"),
                     QString::fromStdString(failed->detail));
        w.primary()->setTitle(text("重试", "Try again"));
        w.primary()->setFill(Palette::working());
        primaryAction_ = PrimaryAction::install;
    }
    w.primary()->setEnabled(true);
    w.primary()->show();
    w.progress()->hide();
    if (w.isActiveWindow()) w.focusPrimary();
    emit installFinished();
}

void InstallerWindowController::finishUninstall(const Uninstalled& uninstalled) {
    const UninstallReport report = reportUninstall(uninstalled);
    InstallerWindow& w = *window_;
    w.progress()->set(1.0, true);
    w.setMessage(QString::fromStdString(report.headline), QString::fromStdString(report.summary));
    for (const InstallStep step : allInstallSteps) {
        const bool left = isLeft(report, step);
        w.card(step)->apply(left ? CapabilityCard::State::failed : CapabilityCard::State::idle);
        w.card(step)->setStatus(left ? text("未移除", "Not removed") : text("已移除", "Removed"));
    }
    if (report.complete) {
        w.primary()->setTitle(text("重新安装", "Reinstall"));
        primaryAction_ = PrimaryAction::install;
    } else {
        w.primary()->setTitle(text("再次卸载", "Uninstall again"));
        primaryAction_ = PrimaryAction::uninstallAgain;
    }
    w.primary()->setFill(Palette::working());
    w.primary()->setEnabled(true);
    w.primary()->show();
    w.progress()->hide();
    w.uninstallButton()->hide();
    hideReloadHint();
    if (w.isActiveWindow()) w.focusPrimary();
    emit uninstallFinished();
}

void InstallerWindowController::launchApp() {
    // Fire and forget: the installer quits whether or not the app started. A sandboxed app
    // looks at the sandbox's home, as everything the install wrote there.
    Environment overrides;
    if (core_.paths.isSandboxed) overrides["HOME"] = core_.paths.home.string();
    (void)system_.launchApplication(core_.paths.installedApp(), overrides);
    QTimer::singleShot(quitAfterLaunchMs, qApp, &QCoreApplication::quit);
}

void InstallerWindowController::hideReloadHint() {
    window_->setHintExpanded(false);
}

}  // namespace morlune
