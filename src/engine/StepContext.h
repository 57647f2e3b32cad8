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

    // The uninstall's removal: none when nothing was at `path`, else how taking it away went.
    std::optional<Status> removeIfPresent(const fs::path& path) const;
};

}  // namespace morlune
