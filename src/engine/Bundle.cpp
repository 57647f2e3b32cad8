#include "engine/Bundle.h"

#include <plist/plist.h>

#include <cstdlib>
#include <memory>

namespace morlune {

namespace {

// A string value of the bundle's Contents/Info.plist.
std::optional<std::string> bundleString(System& system, const fs::path& bundle, const char* key) {
    const auto contents = system.readFile(bundle / "Contents" / "Info.plist");
    if (!contents.ok() || contents.value().empty()) return std::nullopt;

    // Reads XML and binary property lists alike.
    plist_t root = nullptr;
    plist_from_memory(contents.value().data(), static_cast<uint32_t>(contents.value().size()),
                      &root);
    const std::unique_ptr<void, decltype(&plist_free)> owner(root, plist_free);
    if (!root || plist_get_node_type(root) != PLIST_DICT) return std::nullopt;
    plist_t item = plist_dict_get_item(root, key);
    if (!item || plist_get_node_type(item) != PLIST_STRING) return std::nullopt;
    char* value = nullptr;
    plist_get_string_val(item, &value);
    if (!value) return std::nullopt;
    std::string result = value;
    std::free(value);
    return result;
}

}  // namespace

std::optional<std::string> bundleIdentifier(System& system, const fs::path& bundle) {
    return bundleString(system, bundle, "CFBundleIdentifier");
}

std::optional<fs::path> bundleExecutable(System& system, const fs::path& bundle) {
    const auto name = bundleString(system, bundle, "CFBundleExecutable");
    // A name that climbs out of Contents/MacOS would make us run or advertise a stranger.
    if (!name || name->empty() || name->find('/') != std::string::npos || *name == "." ||
        *name == "..")
        return std::nullopt;
    return bundle / "Contents" / "MacOS" / *name;
}

}  // namespace morlune
