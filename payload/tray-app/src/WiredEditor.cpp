/*
 * Finds the launcher of an editor that has the extension installed: for each known editor,
 * holdsExtension looks into its extensions folder and onPath then searches the given path list.
 */
#include "WiredEditor.h"

#include <unistd.h>

#include <string_view>

#include "contract/Editors.h"

namespace morlune::tray_app {

namespace fs = std::filesystem;

namespace {

// The installer puts the extension into <editor folder>/extensions/<id>-<version>.
bool holdsExtension(const fs::path& extensions) {
    std::error_code error;
    // A folder that is missing or unreadable sets `error`, which ends the loop without a throw,
    // and the extension counts as absent.
    for (fs::directory_iterator entry(extensions, error), end; !error && entry != end;
         entry.increment(error))
        if (entry->path().filename().string().starts_with(extensionId + "-") &&
            entry->is_directory(error))
            return true;
    return false;
}

std::optional<fs::path> onPath(const std::string& name, const std::string& searchPath) {
    std::string_view rest = searchPath;
    while (!rest.empty()) {
        const size_t end = std::min(rest.find(':'), rest.size());
        const std::string_view folder = rest.substr(0, end);
        // Drops the entry and its colon: "/usr/bin:/bin" leaves "/bin", where end + 1 is 5 and is
        // held to the size, 4.
        rest.remove_prefix(std::min(end + 1, rest.size()));
        // An empty or relative entry would mean the current folder, which no launch relies on.
        if (!folder.starts_with('/')) continue;
        const fs::path candidate = fs::path(folder) / name;
        std::error_code error;
        if (fs::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

}  // namespace

std::optional<fs::path> wiredEditor(const fs::path& home, const std::string& searchPath) {
    for (const auto& editor : editors()) {
        if (!holdsExtension(extensionsFolder(home, editor))) continue;
        // An editor with no launcher on the path does not end the search; the next is tried, so
        // the order of editors() decides.
        if (auto launcher = onPath(editor.launcher, searchPath)) return launcher;
    }
    return std::nullopt;
}

}  // namespace morlune::tray_app
