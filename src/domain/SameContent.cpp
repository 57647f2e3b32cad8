#include "domain/SameContent.h"

#include <set>

namespace morlune {

namespace {

// What `path` holds as readFile sees it: the content of a file or of the file a link leads to,
// else the reason there is none (a folder, a dangling link).
std::pair<int, std::string> contentOf(Files& files, const fs::path& path) {
    const auto read = files.readFile(path);
    return read.ok() ? std::pair{0, read.value()} : std::pair{read.status().osError(), ""};
}

std::set<fs::path> relativeItems(Files& files, const fs::path& folder) {
    std::set<fs::path> items;
    for (const auto& item : files.walk(folder)) items.insert(item.lexically_relative(folder));
    return items;
}

}  // namespace

bool holdsAlready(Files& files, const fs::path& path, const std::string& bytes,
                  std::optional<fs::perms> mode) {
    if (mode && (!files.isPlainFile(path) || files.permissionsOf(path) != mode)) return false;
    const auto held = files.readFile(path);
    return held.ok() && held.value() == bytes;
}

bool sameTree(Files& files, const fs::path& first, const fs::path& second) {
    const auto items = relativeItems(files, first);
    if (items != relativeItems(files, second)) return false;
    std::set<fs::path> all{fs::path{}};
    all.insert(items.begin(), items.end());
    for (const auto& item : all) {
        const fs::path a = item.empty() ? first : first / item;
        const fs::path b = item.empty() ? second : second / item;
        if (files.permissionsOf(a) != files.permissionsOf(b) ||
            files.isPlainFile(a) != files.isPlainFile(b))
            return false;
        const auto content = contentOf(files, a);
        if (content != contentOf(files, b)) return false;
        // Two files alike in being unreadable (too large, say) may still differ.
        if (const int reason = content.first; reason != 0 && reason != EISDIR && reason != ENOENT)
            return false;
    }
    return true;
}

}  // namespace morlune
