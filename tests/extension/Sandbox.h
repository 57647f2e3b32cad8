#pragma once

#include "engine/StepContext.h"
#include "extension/ExtensionIndex.h"
#include "extension/ExtensionsStep.h"
#include "support/FaultySystem.h"
#include "support/TempFolder.h"

namespace morlune::test {

// A sandboxed install whose home and resources lie in a fresh folder of their own.
struct Sandbox {
    TempFolder temp;
    FaultySystem system{temp.path()};
    StepContext context{InstallPaths{temp / "Applications", temp / "home", true}, system};

    fs::path home() const { return context.paths.home; }
    ExtensionsResult install() { return ExtensionsStep(context).install(); }
    fs::path payload() const { return *system.resources / "vscode-extension"; }
};

}  // namespace morlune::test
