#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace morlune::test {

// A user without privileges, for what must hold when a user runs a program rather than root, or
// when root and a user share a home. The tests run as root; the user is made on first use (a
// system account without a home) where it is missing.
struct OrdinaryUser {
    uid_t uid;
    gid_t gid;

    // `arguments` run as this user, with no supplementary groups.
    std::vector<std::string> running(const std::vector<std::string>& arguments) const;
    // Starts `arguments` as this user, not waiting for them; the child's process id.
    pid_t start(const std::vector<std::string>& arguments) const;
    // Runs `arguments` as this user; the exit status, -1 when it did not exit.
    int run(const std::vector<std::string>& arguments) const;
};

// `command` for sh, with `$1`, `$2`… standing for `paths`: no path is ever quoted into it.
std::vector<std::string> shellRunning(const std::string& command,
                                      const std::vector<std::filesystem::path>& paths);

// None when it could neither be found nor made.
std::optional<OrdinaryUser> ordinaryUser();

}  // namespace morlune::test
