/*
 * Reads single string values from a bundle's property list and converts between a bundle folder
 * and the program inside it. The getters share bundleString, which reads and parses the list anew
 * on each call and answers none for a missing file, a malformed list or an absent key alike.
 * runningApps goes from program to bundle, launchBundle from bundle to program.
 */
#include "domain/Bundle.h"

#include <plist/plist.h>

#include <cstdlib>
#include <memory>

namespace morlune {

namespace {

// A string value of the bundle's Contents/Info.plist.
std::optional<std::string> bundleString(Files& files, const fs::path& bundle, const char* key) {
    const auto contents = files.readFile(bundle / "Contents" / "Info.plist");
    if (!contents.ok() || contents.value().empty()) return std::nullopt;

    // Reads XML and binary property lists alike.
    plist_t root = nullptr;
    plist_from_memory(contents.value().data(), static_cast<uint32_t>(contents.value().size()),
                      &root);
    // Frees the whole tree on each return below. The item looked up in it belongs to the tree and
    // must not be freed by itself.
    const std::unique_ptr<void, decltype(&plist_free)> owner(root, plist_free);
    if (!root || plist_get_node_type(root) != PLIST_DICT) return std::nullopt;
    plist_t item = plist_dict_get_item(root, key);
    if (!item || plist_get_node_type(item) != PLIST_STRING) return std::nullopt;
    char* value = nullptr;
    // Hands out a newly allocated copy, which is ours to free once it is in a std::string.
    plist_get_string_val(item, &value);
    if (!value) return std::nullopt;
    std::string result = value;
    std::free(value);
    return result;
}

}  // namespace

std::optional<std::string> bundleIdentifier(Files& files, const fs::path& bundle) {
    return bundleString(files, bundle, "CFBundleIdentifier");
}

std::optional<std::string> bundleVersion(Files& files, const fs::path& bundle) {
    return bundleString(files, bundle, "CFBundleShortVersionString");
}

std::optional<std::string> bundleIconFile(Files& files, const fs::path& bundle) {
    return bundleString(files, bundle, "CFBundleIconFile");
}

std::optional<fs::path> bundleExecutable(Files& files, const fs::path& bundle) {
    const auto name = bundleString(files, bundle, "CFBundleExecutable");
    // A name that climbs out of Contents/MacOS would make us run or advertise a stranger.
    if (!name || name->empty() || name->find('/') != std::string::npos || *name == "." ||
        *name == "..")
        return std::nullopt;
    return bundle / "Contents" / "MacOS" / *name;
}

std::optional<fs::path> bundleOfProgram(const fs::path& executable) {
    static const std::string marker = ".app/Contents/MacOS/";
    const std::string path = executable.string();
    const auto at = path.rfind(marker);
    if (at == std::string::npos) return std::nullopt;
    // The 4 keeps ".app" itself: in "/Applications/X.app/Contents/MacOS/x" the marker starts at
    // 15, so the first 19 characters stay, "/Applications/X.app".
    return fs::path(path.substr(0, at + 4));
}

std::vector<RunningApp> runningApps(System& system) {
    std::vector<RunningApp> apps;
    for (auto& process : system.runningPrograms(
             [](const fs::path& executable) { return bundleOfProgram(executable).has_value(); })) {
        // Relies on the filter above having let through only programs with a bundle. Must come
        // before the next line, which moves the process and its path away.
        const fs::path bundle = *bundleOfProgram(process.executable);
        apps.push_back({std::move(process), bundle, bundleIdentifier(system, bundle)});
    }
    return apps;
}

Status launchBundle(System& system, const fs::path& bundle, const Environment& overrides) {
    const auto executable = bundleExecutable(system, bundle);
    if (!executable)
        return Status::failure(
            ENOENT, (bundle / "Contents" / "Info.plist").string() + ": no CFBundleExecutable");
    return system.launch(*executable, overrides);
}

}  // namespace morlune
