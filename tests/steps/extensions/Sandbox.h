#pragma once

#include "steps/extensions/ExtensionIndex.h"
#include "steps/extensions/ExtensionsStep.h"
#include "domain/StepContext.h"
#include "support/FaultySystem.h"
#include "support/KillSwitch.h"
#include "support/TempFolder.h"
#include "support/TestSystem.h"

namespace morlune::test {

// A sandboxed install whose home and resources lie in a fresh folder of their own.
struct Sandbox {
    TempFolder temp;
    TestSystem machine{temp.path()};
    FaultySystem faults{machine};
    KillSwitch system{faults};
    StepContext context{InstallPaths{temp / "Applications", temp / "home", true}, system};

    fs::path home() const { return context.paths.home; }
    ExtensionsResult install() { return ExtensionsStep(context).install(); }
    fs::path payload() const { return *machine.resources / "vscode-extension"; }
};

}  // namespace morlune::test
