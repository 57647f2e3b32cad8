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

// Why no program can be run as an ordinary user here (not root, no useradd, no setpriv); empty
// when one can.
std::string whyNoOrdinaryUser();

// `item` (a file or a folder with everything in it) where any user can reach it: a copy, hard
// linked where the file system allows, in a folder everyone may pass through, made once per test
// program. What a test runs as another user is started from there, so that a checkout in a 0700
// folder (root's home, a Debian user's home) serves as well as any.
std::filesystem::path reachableByAnyone(const std::filesystem::path& item);

}  // namespace morlune::test

// At the start of a test that runs something as an ordinary user: skipped, with the reason, where
// none can be had, never failed for the machine it runs on.
#define MORLUNE_REQUIRES_ORDINARY_USER()                              \
    do {                                                              \
        const std::string why = ::morlune::test::whyNoOrdinaryUser(); \
        if (!why.empty()) GTEST_SKIP() << why;                        \
    } while (false)
