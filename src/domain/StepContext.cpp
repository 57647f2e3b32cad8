/*
 * Looks up what the installer carries as paths below the resources folder, and takes items away
 * for the uninstall. Each payload lookup asks the system anew, so no answer is kept between calls.
 */
#include "domain/StepContext.h"

namespace morlune {

namespace {

// The payload's item at `relative` below the resources folder, when it is there.
std::optional<fs::path> payloadItem(System& system, const fs::path& relative) {
    const auto resources = system.resourcesFolder();
    if (!resources) return std::nullopt;
    const fs::path item = *resources / relative;
    if (!system.exists(item)) return std::nullopt;
    return item;
}

}  // namespace

std::optional<fs::path> StepContext::payloadApp() const {
    return payloadItem(system, "Morlune.app");
}

std::optional<fs::path> StepContext::payloadHooks() const {
    return payloadItem(system, fs::path("Morlune.app") / "Contents" / "Resources" / "hooks");
}

std::optional<fs::path> StepContext::payloadExtension() const {
    return payloadItem(system, "vscode-extension");
}

std::optional<Status> StepContext::removeIfPresent(const fs::path& path,
                                                   const fs::path& within) const {
    // Nothing there gives none rather than a success, so that a Removal does not count the item as
    // found.
    if (!system.exists(path)) return std::nullopt;
    return system.remove(path, within);
}

}  // namespace morlune
