#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/AppStep.h"
#include "engine/InstallPaths.h"
#include "engine/StepResult.h"
#include "engine/System.h"
#include "extension/ExtensionsStep.h"
#include "wiring/HooksStep.h"

namespace morlune {

// The install engine's one entry object: it runs the three install steps in order, and the
// uninstall, over the locations it was built with. It reaches the machine only through its
// System. Used from one thread at a time.
class InstallerCore {
  public:
    // Over the locations InstallPaths::resolve picks.
    explicit InstallerCore(System& system = System::real());
    InstallerCore(InstallPaths paths, System& system = System::real());
    InstallerCore(const InstallerCore&) = delete;
    InstallerCore& operator=(const InstallerCore&) = delete;

    const InstallPaths paths;

    // Runs app, hooks and extensions in this order, calling `progress` just before each one on
    // the calling thread. Always three results, in the same order; no step stops the next.
    std::vector<StepResult> install(const std::function<void(InstallStep)>& progress);
    // Removes everything an install put on the machine, best effort; names what it found, in
    // step order. Empty when nothing was installed.
    std::vector<std::string> uninstall();
    // True when the app is in the applications folder.
    bool isAlreadyInstalled();

  private:
    System& system_;
    AppStep app_;
    HooksStep hooks_;
    ExtensionsStep extensions_;
};

}  // namespace morlune
