#include "support/OrdinaryUser.h"

#include <pwd.h>

#include <cstdlib>

namespace morlune::test {

namespace {

constexpr const char* userName = "morlune-test";

}  // namespace

std::vector<std::string> OrdinaryUser::running(const std::vector<std::string>& arguments) const {
    std::vector<std::string> command = {"/usr/bin/setpriv", "--reuid=" + std::to_string(uid),
                                        "--regid=" + std::to_string(gid), "--clear-groups", "--"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

std::optional<OrdinaryUser> ordinaryUser() {
    if (!::getpwnam(userName))
        (void)std::system("PATH=/usr/sbin:/usr/bin:/sbin:/bin useradd --system --no-create-home "
                          "--shell /usr/sbin/nologin morlune-test >/dev/null 2>&1");
    const passwd* entry = ::getpwnam(userName);
    if (!entry) return std::nullopt;
    return OrdinaryUser{entry->pw_uid, entry->pw_gid};
}

}  // namespace morlune::test
