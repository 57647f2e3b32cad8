#include "app/ForeignTree.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "install/Language.h"

namespace morlune {

namespace {

// The user's login name, or their number where the system knows no name for it.
std::string userName(uid_t uid) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return found->pw_name;
    return localized("编号 ", "uid ") + std::to_string(uid);
}

std::string foreignHome(const fs::path& home, const std::string& owner) {
    return localized(
        "morlune-installer：以 root 身份运行，但主文件夹 " + home.string() + " 属于 " + owner +
            "：装进去的文件会归 root 所有，" + owner + " 之后无法更改。什么都没有改动。请以 " +
            owner + " 身份运行，或设置 MORLUNE_INSTALL_ROOT 装入沙盒。",
        "morlune-installer: running as root, but the home folder " + home.string() +
            " belongs to " + owner + ": what an install put there would belong to root, " +
            "out of " + owner + "'s reach. Nothing was changed. Run the installer as " + owner +
            ", or set MORLUNE_INSTALL_ROOT to install into a sandbox.");
}

std::string foreignFolder(const fs::path& folder, const std::string& owner) {
    return localized(
        "morlune-installer：以 root 身份运行，但 " + folder.string() + " 属于 " + owner +
            "：root 不会在其他用户掌控的目录里写入或删除任何东西。什么都没有改动。请以 " + owner +
            " 身份运行，或让 MORLUNE_INSTALL_ROOT 指向 root 自己的文件夹。",
        "morlune-installer: running as root, but " + folder.string() + " belongs to " + owner +
            ": root writes into and deletes from no tree that another user controls. Nothing "
            "was changed. Run the installer as " +
            owner + ", or point MORLUNE_INSTALL_ROOT at a folder of root's own.");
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

std::optional<std::string> foreignTreeRefusal(const InstallPaths& paths,
                                              const std::vector<fs::path>& places) {
    if (::geteuid() != 0) return std::nullopt;
    struct stat home {};
    // Outside a sandbox the home is the user's by its very name; say so as such.
    if (!paths.isSandboxed && ::stat(paths.home.c_str(), &home) == 0 && home.st_uid != 0)
        return foreignHome(paths.home, userName(home.st_uid));
    for (const auto& place : places)
        if (const auto foreign = firstForeign(place))
            return foreignFolder(foreign->first, userName(foreign->second));
    return std::nullopt;
}

}  // namespace morlune
