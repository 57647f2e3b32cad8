#include "app/ForeignTree.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "texts/Catalogue.h"

namespace morlune {

namespace {

// The user's login name, or their number where the system knows no name for it.
Text userName(uid_t uid) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return Text::verbatim(found->pw_name);
    return texts::run::userNumber(uid);
}

// The first item from the top of the file system down to `place` that belongs to another user
// than root, with its owner; none when every one that exists is root's. Each is looked at
// itself, a link included, and the items below a link are those it leads to.
std::optional<std::pair<fs::path, uid_t>> firstForeign(const fs::path& place) {
    fs::path item;
    for (const auto& part : place.lexically_normal()) {
        item /= part;
        struct stat info {};
        if (::lstat(item.c_str(), &info) != 0) return std::nullopt;
        if (info.st_uid != 0) return std::pair{item, info.st_uid};
    }
    return std::nullopt;
}

}  // namespace

std::optional<Text> foreignTreeRefusal(const InstallPaths& paths,
                                       const std::vector<fs::path>& places) {
    if (::geteuid() != 0) return std::nullopt;
    struct stat home {};
    // Outside a sandbox the home is the user's by its very name; say so as such.
    if (!paths.isSandboxed && ::stat(paths.home.c_str(), &home) == 0 && home.st_uid != 0)
        return texts::run::foreignHome(paths.home.string(), userName(home.st_uid));
    for (const auto& place : places)
        if (const auto foreign = firstForeign(place))
            return texts::run::foreignFolder(foreign->first.string(), userName(foreign->second));
    return std::nullopt;
}

}  // namespace morlune
