#pragma once

#include <functional>

#include "core/InstallLock.h"
#include "core/InstallReport.h"
#include "core/InstallStatus.h"
#include "domain/Uninstalled.h"
#include "platform/Status.h"

namespace morlune {

// The install engine as the installer window uses it: the runs, and what the window asks
// before one. InstallerCore is the installer's own; the window's tests script one.
class Installer {
  public:
    using Progress = std::function<void(InstallStep)>;

    virtual ~Installer() = default;

    // True when every run writes into a sandbox root instead of the real folders.
    virtual bool isSandboxed() const = 0;
    // What an install left in the home, and whether it still works; reads only.
    virtual InstallStatus inspect() = 0;
    // True when a copy of the app runs that the app step of a run quits first; never in a
    // sandbox.
    virtual bool quitsRunningApp() = 0;
    // Runs the three steps in order, calling `progress` on the calling thread just before each.
    virtual InstallReport install(const Progress& progress) = 0;
    // Removes what the installs put on the machine, calling `progress` before each step's part.
    virtual Uninstalled uninstall(const Progress& progress) = 0;
    // Asked, on the running thread, before each pause of a run's wait for another installer.
    virtual void setKeepWaiting(KeepWaiting keepWaiting) = 0;
    // Starts the installed app and does not wait for it; a sandboxed app looks at the
    // sandbox's home, as everything the install wrote there.
    virtual Status launchApp() = 0;
};

}  // namespace morlune
