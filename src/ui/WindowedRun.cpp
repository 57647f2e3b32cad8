/*
 * Creates the installer window's controller, keeps it, then shows it.
 */
#include "ui/WindowedRun.h"

namespace morlune {

void WindowedRun::showWindow() {
    controller_ = std::make_unique<InstallerWindowController>(installer_, language_);
    controller_->show();
}

}  // namespace morlune
