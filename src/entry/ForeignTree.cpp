#include "entry/ForeignTree.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/RootOnlyWay.h"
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

}  // namespace

std::optional<Text> foreignTreeRefusal(const InstallPaths& paths,
                                       const std::vector<fs::path>& places) {
    if (::geteuid() != 0) return std::nullopt;
    struct stat home {};
    // Outside a sandbox the home is the user's by its very name; say so as such.
    if (!paths.isSandboxed && ::stat(paths.home.c_str(), &home) == 0 && home.st_uid != 0)
        return texts::run::foreignHome(paths.home.string(), userName(home.st_uid));
    posix::VerifiedFolders verified;
    for (const auto& place : places)
        if (const auto untrusted = posix::firstUntrusted(place, verified))
            return untrusted->sharedFolder ? texts::run::sharedFolder(untrusted->item.string(),
                                                                      userName(untrusted->owner))
                                           : texts::run::foreignFolder(untrusted->item.string(),
                                                                       userName(untrusted->owner));
    return std::nullopt;
}

}  // namespace morlune
