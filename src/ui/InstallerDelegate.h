#pragma once

#include <QObject>
#include <memory>

#include "ui/InstallerWindowController.h"

namespace morlune {

// The windowed run's application delegate: once the event loop runs, it builds the one window
// controller and shows its window; closing that window ends the application.
class InstallerDelegate : public QObject {
    Q_OBJECT

  public:
    InstallerDelegate() = default;

    // None until launching has finished.
    InstallerWindowController* controller() const { return controller_.get(); }

    // Builds the controller, replacing any earlier one, and shows its window.
    void showWindow();
    // Always true: the installer has one window, and closing it is closing the installer.
    static bool quitsOnLastWindowClosed() { return true; }

  private:
    std::unique_ptr<InstallerWindowController> controller_;
};

}  // namespace morlune
