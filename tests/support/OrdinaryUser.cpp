#include "support/OrdinaryUser.h"

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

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

pid_t OrdinaryUser::start(const std::vector<std::string>& arguments) const {
    const auto command = running(arguments);
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const auto& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return child;
}

int OrdinaryUser::run(const std::vector<std::string>& arguments) const {
    const pid_t child = start(arguments);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> shellRunning(const std::string& command,
                                      const std::vector<std::filesystem::path>& paths) {
    std::vector<std::string> shell{"/bin/sh", "-c", command, "sh"};
    for (const auto& path : paths) shell.push_back(path.string());
    return shell;
}

std::optional<OrdinaryUser> ordinaryUser() {
    if (!::getpwnam(userName))
        (void)std::system(
            "PATH=/usr/sbin:/usr/bin:/sbin:/bin useradd --system --no-create-home "
            "--shell /usr/sbin/nologin morlune-test >/dev/null 2>&1");
    const passwd* entry = ::getpwnam(userName);
    if (!entry) return std::nullopt;
    return OrdinaryUser{entry->pw_uid, entry->pw_gid};
}

}  // namespace morlune::test
