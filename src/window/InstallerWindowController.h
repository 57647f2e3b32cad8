#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <memory>

#include "core/Installer.h"
#include "window/InstallRunner.h"
#include "window/InstallerWindow.h"
#include "window/UninstallConfirmation.h"
#include "window/WindowPresenter.h"

namespace morlune {

// Drives the installer window over `installer`: fills in the first state, and runs the flows
// the user starts there, showing what the presenter makes of each point of a run. The runs go
// on the runner's thread; everything here belongs to the GUI thread.
class InstallerWindowController : public QObject {
    Q_OBJECT

  public:
    // The window in its first state, sized to fit and centred but not shown. Needs the
    // application object: the window shows the application's icon. `installer` outlives it.
    // Every text in `language`; `confirm` asks before an uninstall (by default, a dialog). After
    // a launch the installer quits once `quitAfterLaunch` has passed.
    InstallerWindowController(Installer& installer, Language language,
                              ConfirmUninstall confirm = {},
                              std::chrono::milliseconds quitAfterLaunch = defaultQuitAfterLaunch);

    // Long enough for the click to be seen to take, short enough not to keep the user waiting.
    static constexpr std::chrono::milliseconds defaultQuitAfterLaunch{400};

    InstallerWindow& window() const { return *window_; }

    // Brings the window to the front, activates it and focuses the primary button.
    void show();
    // The window's geometry as text; see layoutReport in LayoutReport.h.
    QString layoutReport() const;

  private:
    // The primary button: launches the app after a successful install, uninstalls again after
    // an incomplete uninstall, else installs.
    void onPrimaryClicked();
    // The uninstall link: asks, then starts the uninstall.
    void onUninstallClicked();
    void runInstall();
    void runUninstall();
    // Turns the window to a run under way; asked before the run, whether it quits the app.
    void showRunStarting(const RunMessage& message);
    void showStepStarted(InstallStep step);
    void showWaiting();
    void finishInstall(const InstallReport& report);
    void finishUninstall(const Uninstalled& uninstalled);
    // Starts the app and quits the installer soon after, whether or not the app started.
    void launchApp();

    Installer& installer_;
    const WindowPresenter presenter_;
    ConfirmUninstall confirm_;
    std::chrono::milliseconds quitAfterLaunch_;
    std::unique_ptr<InstallerWindow> window_;
    // After the window, so that it goes first: its events reach no window that has gone.
    InstallRunner runner_;
    PrimaryAction primaryAction_ = PrimaryAction::install;
    // The running app is quit in the app step of this run, which the subhead says meanwhile.
    bool quitsRunningApp_ = false;
};

}  // namespace morlune
