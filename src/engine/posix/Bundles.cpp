/*
 * Reads string values from a bundle's Contents/Info.plist with libplist, and builds the bundle's
 * identifier and executable path on them. Each check that is not met ends in nullopt, so a caller
 * cannot tell a missing bundle from a malformed one.
 */
#include <plist/plist.h>

#include <memory>

#include "engine/posix/PosixSystem.h"

namespace morlune {

std::optional<std::string> PosixSystem::bundleString(const fs::path& bundle, const char* key) {
    std::error_code error;
    if (!fs::is_directory(bundle, error)) return std::nullopt;
    const auto contents = readFile(bundle / "Contents" / "Info.plist");
    if (!contents.ok() || contents.value().empty()) return std::nullopt;

    // Reads XML and binary property lists alike.
    plist_t root = nullptr;
    plist_from_memory(contents.value().data(), static_cast<uint32_t>(contents.value().size()),
                      &root);
    // Frees the whole tree on each return below. `item` is borrowed from the dictionary, so it
    // must not be freed by itself.
    const std::unique_ptr<void, decltype(&plist_free)> owner(root, plist_free);
    if (!root || plist_get_node_type(root) != PLIST_DICT) return std::nullopt;
    plist_t item = plist_dict_get_item(root, key);
    if (!item || plist_get_node_type(item) != PLIST_STRING) return std::nullopt;
    char* value = nullptr;
    plist_get_string_val(item, &value);
    if (!value) return std::nullopt;
    // libplist allocates `value` for the caller, hence the copy and the free() after it.
    std::string result = value;
    free(value);
    return result;
}

std::optional<std::string> PosixSystem::bundleIdentifier(const fs::path& bundle) {
    return bundleString(bundle, "CFBundleIdentifier");
}

std::optional<fs::path> PosixSystem::bundleExecutable(const fs::path& bundle) {
    const auto name = bundleString(bundle, "CFBundleExecutable");
    // A name that climbs out of Contents/MacOS would make us run or advertise a stranger.
    if (!name || name->empty() || name->find('/') != std::string::npos || *name == "." ||
        *name == "..")
        return std::nullopt;
    // The path is only put together here; whether the file exists is not checked.
    return bundle / "Contents" / "MacOS" / *name;
}

}  // namespace morlune
