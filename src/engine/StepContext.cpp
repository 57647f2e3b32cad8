/*
 * Looks up items in the installer's resources folder and removes paths, with an empty optional
 * meaning that nothing was there rather than that something failed.
 */
#include "engine/StepContext.h"

namespace morlune {

std::optional<fs::path> StepContext::payloadItem(const std::string& name) const {
    const auto resources = system.resourcesFolder();
    if (!resources) return std::nullopt;
    const fs::path item = *resources / name;
    if (!system.exists(item)) return std::nullopt;
    return item;
}

std::optional<Status> StepContext::removeIfPresent(const fs::path& path) const {
    if (!system.exists(path)) return std::nullopt;
    return system.remove(path);
}

}  // namespace morlune
