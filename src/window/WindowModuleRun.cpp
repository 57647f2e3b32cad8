/*
 * Builds the window controller when called, keeps it and shows it.
 */
#include "window/WindowModuleRun.h"

namespace morlune {

void WindowModuleRun::showWindow() {
    controller_ = std::make_unique<InstallerWindowController>(installer_, language_);
    controller_->show();
}

}  // namespace morlune
