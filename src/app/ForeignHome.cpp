/*
 * Decides whether a run as root may touch the home folder, and words the refusal when it may not.
 * Every case that may go on returns early, so the owner's name is looked up only for a refusal.
 */
#include "app/ForeignHome.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Language.h"

namespace morlune {

namespace {

// The user's login name, or their number where the system knows no name for it.
std::string userName(uid_t uid) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    // An id without an entry also returns 0 but leaves `found` null, hence both tests. The name is
    // copied into the result before `buffer` goes away.
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return found->pw_name;
    return localized("编号 ", "uid ") + std::to_string(uid);
}

}  // namespace

std::optional<std::string> foreignHomeRefusal(const Environment& environment, System& system) {
    if (::geteuid() != 0) return std::nullopt;
    const auto root = environment.find("MORLUNE_INSTALL_ROOT");
    if (root != environment.end() && !root->second.empty()) return std::nullopt;
    const fs::path home = system.home();
    struct stat info {};
    // stat follows a link, so the owner compared is that of the folder it leads to.
    if (::stat(home.c_str(), &info) != 0 || info.st_uid == 0) return std::nullopt;
    const std::string owner = userName(info.st_uid);
    return localized(
        "morlune-installer：以 root 身份运行，但主文件夹 " + home.string() + " 属于 " + owner +
            "：装进去的文件会归 root 所有，" + owner + " 之后无法更改。什么都没有改动。请以 " +
            owner + " 身份运行，或设置 MORLUNE_INSTALL_ROOT 装入沙盒。",
        "morlune-installer: running as root, but the home folder " + home.string() +
            " belongs to " + owner + ": what an install put there would belong to root, " +
            "out of " + owner + "'s reach. Nothing was changed. Run the installer as " + owner +
            ", or set MORLUNE_INSTALL_ROOT to install into a sandbox.");
}

}  // namespace morlune
