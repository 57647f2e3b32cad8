/*
 * Ties the window, the presenter and the installer's runner together. A click starts a run, the
 * runner's signals report its progress, and the presenter turns each report into the words that
 * the window shows. The outcome of a run also sets primaryAction_, which decides what the next
 * click on the primary button does. While a run is going on, the installer belongs to the run's
 * thread, so whatever is needed from it is asked beforehand.
 */
#include "window/InstallerWindowController.h"

#include <QApplication>
#include <QTimer>

namespace morlune {

// Members are initialised in the order the class declares them, so presenter_ has to be declared
// before confirm_ and window_, which take words from it. The default question holds its own copy
// of its words.
InstallerWindowController::InstallerWindowController(Installer& installer, Language language,
                                                     ConfirmUninstall confirm,
                                                     std::chrono::milliseconds quitAfterLaunch)
    : installer_(installer),
      presenter_(language),
      confirm_(confirm ? std::move(confirm)
                       : [question = presenter_.words().uninstall](
                             QWidget* window) { return askToUninstall(window, question); }),
      quitAfterLaunch_(quitAfterLaunch),
      window_(std::make_unique<InstallerWindow>(QApplication::windowIcon(), presenter_.words())),
      runner_(installer) {
    connect(window_.get(), &InstallerWindow::primaryClicked, this,
            &InstallerWindowController::onPrimaryClicked);
    connect(window_.get(), &InstallerWindow::uninstallClicked, this,
            &InstallerWindowController::onUninstallClicked);
    // The runner posts its reports to the thread it belongs to, so these slots can touch the
    // widgets directly.
    connect(&runner_, &InstallRunner::stepStarted, this,
            &InstallerWindowController::showStepStarted);
    connect(&runner_, &InstallRunner::waiting, this, &InstallerWindowController::showWaiting);
    connect(&runner_, &InstallRunner::installEnded, this,
            &InstallerWindowController::finishInstall);
    connect(&runner_, &InstallRunner::uninstallEnded, this,
            &InstallerWindowController::finishUninstall);
    window_->showFirstState(presenter_.firstState(installer_.inspect(), installer_.isSandboxed()));
    // The size is settled after the first state is shown, as that may show or hide the uninstall
    // link, and centring needs the final size.
    window_->fitToContent();
    window_->centre();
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

void InstallerWindowController::onPrimaryClicked() {
    // The action comes from the same outcome as the button's title, so the two have to be kept in
    // step wherever outcomes are made.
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
    // The answer is kept rather than acted on at once, so that the window is activated after a no
    // as well as after a yes.
    const bool confirmed = confirm_(window_.get());
    // The keys go back to the window, also where no window manager hands them back.
    if (window_->isVisible()) window_->activateWindow();
    if (confirmed) runUninstall();
}

void InstallerWindowController::runInstall() {
    // Has to come before the run starts, because it still asks the installer a question on this
    // thread.
    showRunStarting(presenter_.installing());
    runner_.install();
}

void InstallerWindowController::runUninstall() {
    showRunStarting(presenter_.uninstalling());
    runner_.uninstall();
}

// Keeps the answer in quitsRunningApp_ for showStepStarted, which is called in the middle of a
// run, when the installer must not be asked.
void InstallerWindowController::showRunStarting(const RunMessage& message) {
    window_->showRunning(message.headline, message.note);
    // The primary button was hidden until the last run's end, so no run uses the installer now.
    quitsRunningApp_ = installer_.quitsRunningApp();
}

void InstallerWindowController::showWaiting() {
    const RunMessage waiting = presenter_.waitingForOtherInstaller();
    window_->showWaitingForOtherInstaller(waiting.headline, waiting.note);
}

void InstallerWindowController::showStepStarted(InstallStep step) {
    // The wait for another installer, if any, is over; the app step may quit the running app.
    const StepStart start = presenter_.stepStarted(step, quitsRunningApp_);
    window_->showStepRunning(step, start.status, start.note);
}

void InstallerWindowController::finishInstall(const InstallReport& report) {
    const RunOutcome outcome = presenter_.installOutcome(report);
    primaryAction_ = outcome.next;
    // When the presenter gives no hint, the empty optional collapses the one in the window.
    window_->showResults(outcome.end, outcome.allSet,
                         presenter_.reloadHint(outcome.editorsToReload));
}

void InstallerWindowController::finishUninstall(const Uninstalled& uninstalled) {
    const RunOutcome outcome = presenter_.uninstallOutcome(uninstalled);
    primaryAction_ = outcome.next;
    window_->showUninstalled(outcome.end);
}

void InstallerWindowController::launchApp() {
    // Fire and forget: the installer quits whether or not the app started.
    (void)installer_.launchApp();
    // The delay counts from the return of launchApp and leaves the event loop running meanwhile.
    // The timer is tied to the application rather than to this controller, so the quit still comes
    // if the controller is destroyed first.
    QTimer::singleShot(quitAfterLaunch_, qApp, &QCoreApplication::quit);
}

}  // namespace morlune
