#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "core/InstallerCore.h"
#include "ui/InstallerWindow.h"
#include "ui/UninstallConfirmation.h"

namespace morlune {

// Drives the installer window: owns the engine and the window, fills in the first state, and
// runs the flows the user starts there. The install and the uninstall run on one background
// thread that touches no view: it posts each step's start, a wait for another installer, and
// then the completion to this object, on the GUI thread, where they run in the order posted.
// All members belong to the GUI thread, but for the flag that tells a waiting run to give up.
class InstallerWindowController : public QObject {
    Q_OBJECT

  public:
    // Builds the engine for the install locations that `system` resolves to, the window and its
    // first state, sized to fit and centred but not shown. Needs the application object: the
    // window shows the application's icon.
    explicit InstallerWindowController(System& system, ConfirmUninstall confirm = askToUninstall);
    InstallerWindowController(InstallPaths paths, System& system,
                              ConfirmUninstall confirm = askToUninstall);
    // Waits for a running install or uninstall, so that no step is left half done; one that is
    // still waiting for another installer gives up instead.
    ~InstallerWindowController() override;

    InstallerWindow& window() const { return *window_; }
    const InstallerCore& core() const { return core_; }
    // True once an install succeeded: the primary button then launches the app.
    bool launchAfterInstall() const { return primaryAction_ == PrimaryAction::launch; }

    // Brings the window to the front, activates it and focuses the primary button.
    void show();
    // The window's geometry as text; see layoutReport in LayoutReport.h.
    QString layoutReport() const;

    // The primary button: launches the app after a successful install, uninstalls again after
    // an incomplete uninstall, else installs.
    void onPrimaryClicked();
    // The uninstall link: asks, then starts the uninstall.
    void onUninstallClicked();
    // The install's completion, which the background install posts with its results: shows
    // them on the cards, the texts, the reload hint and the primary button.
    void finishInstall(const InstallReport& report);
    // The uninstall's completion: shows what went, and what stays and why.
    void finishUninstall(const Uninstalled& uninstalled);
    // Blocks until a running install or uninstall has posted its completion.
    void waitForRun();

  signals:
    // Once the card of `step` shows it running.
    void stepStarted(InstallStep step);
    // Once the window says that the run waits for another installer.
    void waitingForOtherInstaller();
    // Once the completion is shown.
    void installFinished();
    void uninstallFinished();

  private:
    enum class PrimaryAction { install, launch, uninstallAgain };

    // The end of a run that another installer kept from starting: says why, once, and offers
    // `action`, which does `next`; the cards stay as they were before the run.
    void finishNotRun(const std::string& why, const QString& headline, const QString& action,
                      PrimaryAction next);

    void applyFirstState();
    void runInstall();
    void runUninstall();
    // Turns the window to a running state under `headline` and runs `work` on the background
    // thread; `work` posts the completion.
    void startRun(const QString& headline, std::function<void()> work);
    // Runs `change` on the GUI thread after what was posted before it.
    void post(std::function<void()> change);
    void showStepStarted(InstallStep step);
    void showWaiting();
    void launchApp();

    System& system_;
    InstallerCore core_;
    ConfirmUninstall confirm_;
    std::unique_ptr<InstallerWindow> window_;
    PrimaryAction primaryAction_ = PrimaryAction::install;
    // The running app is quit in the app step of this run, which the subhead says meanwhile.
    bool quitsRunningApp_ = false;
    std::unique_ptr<QThread> run_;
    // Set by the run's thread once it has posted that it waits, so that it posts it once.
    std::atomic<bool> waitShown_ = false;
    // Set as the window goes away: a run that still waits for another installer gives up.
    std::atomic<bool> giveUpWaiting_ = false;
};

}  // namespace morlune
