#pragma once

#include <memory>

#include "UiTest.h"
#include "engine/InstallPaths.h"
#include "support/TempFolder.h"
#include "support/TestSystem.h"
#include "ui/InstallerWindowController.h"

namespace morlune::test {

// A window controller over a sandbox in a fresh folder, carrying the payload that the build
// made, with an uninstall confirmation that answers yes without asking.
class WindowTest : public UiTest {
  protected:
    WindowTest();

    std::unique_ptr<InstallerWindowController> makeController(bool sandboxed = true);
    std::unique_ptr<InstallerWindowController> makeController(System& system,
                                                              bool sandboxed = true);
    // Puts an installed app where the window looks for one.
    void markInstalled();

    TempFolder temp;
    TestSystem system{temp.path()};
    InstallPaths paths;
    ConfirmUninstall confirm = [](QWidget*) { return true; };
};

// What Qt warned about threads while one of these lived, e.g. a timer started off its thread.
class ThreadWarnings {
  public:
    ThreadWarnings();
    ~ThreadWarnings();
    std::vector<std::string> messages() const;
};

}  // namespace morlune::test
