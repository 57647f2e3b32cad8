#pragma once

#include <QObject>
#include <memory>

#include "window/InstallerWindowController.h"

namespace morlune {

// The windowed installer: once the event loop runs, it builds the one window controller over
// `installer` and shows its window; closing that window ends the application.
class WindowModuleRun : public QObject {
    Q_OBJECT

  public:
    WindowModuleRun(Installer& installer, Language language)
        : installer_(installer), language_(language) {}

    // Builds the controller, replacing any earlier one, and shows its window.
    void showWindow();
    // Always true: the installer has one window, and closing it is closing the installer.
    static bool quitsOnLastWindowClosed() { return true; }

  private:
    Installer& installer_;
    Language language_;
    std::unique_ptr<InstallerWindowController> controller_;
};

}  // namespace morlune
