#pragma once

#include <optional>
#include <string>

#include "engine/InstallPaths.h"
#include "engine/System.h"

namespace morlune {

// What every install step works with: where things go, and the machine to reach them through.
struct StepContext {
    InstallPaths paths;
    System& system;

    // The item of the installer's payload with this name; none when it is not there.
    std::optional<fs::path> payloadItem(const std::string& name) const;
    // The app the installer carries; its Contents/Resources/hooks hold the hook scripts.
    std::optional<fs::path> payloadApp() const { return payloadItem("Morlune.app"); }

    // The uninstall's removal: best effort, and judged by what was there. True when something
    // was at `path`, even if taking it away then failed.
    bool removeIfPresent(const fs::path& path) const;
};

}  // namespace morlune
