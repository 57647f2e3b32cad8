#pragma once

#include <memory>

#include "ScriptedInstaller.h"
#include "UiTest.h"
#include "window/InstallerWindowController.h"

namespace morlune::test {

// A window controller over a scripted installer, with an uninstall confirmation that answers
// yes without asking, that quits as soon as it has launched the app.
class WindowTest : public UiTest {
  protected:
    std::unique_ptr<InstallerWindowController> makeController();

    ScriptedInstaller installer;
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
