/*
 * Builds the window controller on request and shows its window.
 */
#include "ui/InstallerDelegate.h"

namespace morlune {

void InstallerDelegate::showWindow() {
    controller_ = std::make_unique<InstallerWindowController>();
    controller_->show();
}

}  // namespace morlune
