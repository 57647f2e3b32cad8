#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <memory>
#include <vector>

#include "core/InstallerCore.h"
#include "ui/InstallerWindow.h"
#include "ui/UninstallConfirmation.h"

namespace morlune {

// Drives the installer window: owns the engine and the window, fills in the first state, and
// runs the flows the user starts there. The install runs on one background thread that touches
// no view: it posts each step's start and then the completion to this object, on the GUI thread,
// where they run in the order posted. The uninstall runs on the GUI thread once the user has
// confirmed it. All members belong to the GUI thread.
class InstallerWindowController : public QObject {
    Q_OBJECT

  public:
    // Builds the engine for the install locations that `system` resolves to, the window and its
    // first state, sized to fit and centred but not shown. Needs the application object: the
    // window shows the application's icon.
    explicit InstallerWindowController(System& system = System::real(),
                                       ConfirmUninstall confirm = askToUninstall);
    InstallerWindowController(InstallPaths paths, System& system,
                              ConfirmUninstall confirm = askToUninstall);
    // Waits for a running install, so that no step is left half done.
    ~InstallerWindowController() override;

    InstallerWindow& window() const { return *window_; }
    const InstallerCore& core() const { return core_; }
    // True once an install succeeded: the primary button then launches the app.
    bool launchAfterInstall() const { return launchAfterInstall_; }

    // Brings the window to the front, activates it and focuses the primary button.
    void show();
    // The window's geometry as text; see layoutReport in LayoutReport.h.
    QString layoutReport() const;

    // The primary button: launches the app after a successful install, else installs.
    void primaryTapped();
    // The uninstall link: asks, then uninstalls and shows what was removed.
    void uninstallTapped();
    // The install's completion, which the background install posts with its results: shows
    // them on the cards, the texts, the reload hint and the primary button.
    void finishInstall(const std::vector<StepResult>& results);
    // Blocks until a running install has posted its completion.
    void waitForInstall();

  signals:
    // Once the card of `step` shows it running.
    void stepStarted(InstallStep step);
    // Once the completion is shown.
    void installFinished();

  private:
    void applyFirstState();
    void runInstall();
    void showStepStarted(InstallStep step);
    void launchApp();
    void hideReloadHint();

    System& system_;
    InstallerCore core_;
    ConfirmUninstall confirm_;
    std::unique_ptr<InstallerWindow> window_;
    bool launchAfterInstall_ = false;
    std::unique_ptr<QThread> install_;
};

}  // namespace morlune
