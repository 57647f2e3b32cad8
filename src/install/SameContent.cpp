#include "install/SameContent.h"

#include <set>

namespace morlune {

namespace {

// What `path` holds as readFile sees it: the content of a file or of the file a link leads to,
// else the reason there is none (a folder, a dangling link).
std::pair<int, std::string> contentOf(System& system, const fs::path& path) {
    const auto read = system.readFile(path);
    return read.ok() ? std::pair{0, read.value()} : std::pair{read.status().osError(), ""};
}

std::set<fs::path> relativeItems(System& system, const fs::path& folder) {
    std::set<fs::path> items;
    for (const auto& item : system.walk(folder)) items.insert(item.lexically_relative(folder));
    return items;
}

}  // namespace

bool holdsAlready(System& system, const fs::path& path, const std::string& bytes,
                  std::optional<fs::perms> mode) {
    if (mode && (!system.isPlainFile(path) || system.permissionsOf(path) != mode)) return false;
    const auto held = system.readFile(path);
    return held.ok() && held.value() == bytes;
}

bool sameTree(System& system, const fs::path& first, const fs::path& second) {
    const auto items = relativeItems(system, first);
    if (items != relativeItems(system, second)) return false;
    std::set<fs::path> all{fs::path{}};
    all.insert(items.begin(), items.end());
    for (const auto& item : all) {
        const fs::path a = item.empty() ? first : first / item;
        const fs::path b = item.empty() ? second : second / item;
        if (system.permissionsOf(a) != system.permissionsOf(b) ||
            system.isPlainFile(a) != system.isPlainFile(b))
            return false;
        const auto content = contentOf(system, a);
        if (content != contentOf(system, b)) return false;
        // Two files alike in being unreadable (too large, say) may still differ.
        if (const int reason = content.first; reason != 0 && reason != EISDIR && reason != ENOENT)
            return false;
    }
    return true;
}

}  // namespace morlune
