#pragma once

#include <optional>
#include <string>

#include "domain/InstallPaths.h"
#include "platform/System.h"

namespace morlune {

// What every install step works with: where things go, and the machine to reach them through.
struct StepContext {
    InstallPaths paths;
    System& system;
    // A dry run: the steps tell what they would do, not what they did.
    bool dryRun = false;

    // What the installer carries, each found in its resources folder; none when it is not there.
    // The app bundle.
    std::optional<fs::path> payloadApp() const;
    // The folder of the hook scripts and the status hook's recorder, which the app carries.
    std::optional<fs::path> payloadHooks() const;
    // The editor extension.
    std::optional<fs::path> payloadExtension() const;

    // The uninstall's removal of `path` below `within` (see Files::remove): none when nothing
    // was at `path`, else how taking it away went.
    std::optional<Status> removeIfPresent(const fs::path& path, const fs::path& within) const;
};

}  // namespace morlune
