#include "ui/BundleIcon.h"

#include <plist/plist.h>

#include <memory>

namespace morlune {

namespace {

// A string value of a property list, XML or binary; none when the file or the key is missing.
std::optional<std::string> plistString(System& system, const fs::path& file, const char* key) {
    const auto contents = system.readFile(file);
    if (!contents.ok() || contents.value().empty()) return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(contents.value().data(), uint32_t(contents.value().size()), &root);
    const std::unique_ptr<void, decltype(&plist_free)> owner(root, plist_free);
    if (!root || plist_get_node_type(root) != PLIST_DICT) return std::nullopt;
    const plist_t item = plist_dict_get_item(root, key);
    if (!item || plist_get_node_type(item) != PLIST_STRING) return std::nullopt;
    uint64_t length = 0;
    const char* value = plist_get_string_ptr(item, &length);
    return value ? std::optional<std::string>(std::string(value, length)) : std::nullopt;
}

}  // namespace

QIcon bundleIcon(System& system) {
    const auto resources = system.resourcesFolder();
    if (!resources) return {};
    const auto name =
        plistString(system, resources->parent_path() / "Info.plist", "CFBundleIconFile");
    // A name of a folder or outside the resources folder names no icon.
    if (!name || name->empty() || name->find('/') != std::string::npos) return {};
    const fs::path file = *resources / *name;
    if (!system.exists(file)) return {};
    return QIcon(QString::fromStdString(file.string()));
}

}  // namespace morlune
