/*
 * Runs commands as an unprivileged account from a test program that is root. ordinaryUser finds or
 * creates the account, running puts setpriv in front of a command, and start and run launch it.
 * whyNoOrdinaryUser tells a test beforehand what stands in the way. reachableByAnyone supplies
 * copies of files in a folder that the account can enter.
 */
#include "support/OrdinaryUser.h"

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <stdexcept>

namespace morlune::test {

namespace fs = std::filesystem;

namespace {

constexpr const char* userName = "morlune-test";
constexpr const char* setpriv = "/usr/bin/setpriv";

// The folder that holds the copies, open to everyone, gone when the test program ends.
class ReachableFolder {
  public:
    ReachableFolder() {
        std::string pattern = (fs::temp_directory_path() / "morlune-reachable-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        // mkdtemp makes the folder with mode 0700, which would keep the other user out.
        fs::permissions(path_, fs::perms(0755));
    }
    ~ReachableFolder() {
        // Taking an error code keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

}  // namespace

std::vector<std::string> OrdinaryUser::running(const std::vector<std::string>& arguments) const {
    // Clearing the groups drops root's supplementary ones, which would otherwise still grant
    // access. The "--" keeps setpriv from reading the command's own options.
    std::vector<std::string> command = {setpriv, "--reuid=" + std::to_string(uid),
                                        "--regid=" + std::to_string(gid), "--clear-groups", "--"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

// The caller must wait for the returned child; it is negative when fork fails. The child exits
// with 127 if setpriv cannot be executed.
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
    // A child ended by a signal has no exit code and gives -1, as a failed fork or wait does.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> shellRunning(const std::string& command,
                                      const std::vector<std::filesystem::path>& paths) {
    // The final "sh" becomes $0, so the first path is $1. Passed as arguments, paths with spaces
    // or quotes need no escaping in the command's text.
    std::vector<std::string> shell{"/bin/sh", "-c", command, "sh"};
    for (const auto& path : paths) shell.push_back(path.string());
    return shell;
}

std::optional<OrdinaryUser> ordinaryUser() {
    if (!::getpwnam(userName))
        (void)std::system(
            "PATH=/usr/sbin:/usr/bin:/sbin:/bin useradd --system --no-create-home "
            "--shell /usr/sbin/nologin morlune-test >/dev/null 2>&1");
    // This second lookup decides, whatever useradd returned.
    const passwd* entry = ::getpwnam(userName);
    if (!entry) return std::nullopt;
    return OrdinaryUser{entry->pw_uid, entry->pw_gid};
}

std::string whyNoOrdinaryUser() {
    // Root is checked first, as ordinaryUser below may have to create the account. An empty answer
    // means that nothing stands in the way.
    if (::geteuid() != 0) return "running as another user needs root";
    if (::access(setpriv, X_OK) != 0)
        return std::string("no ") + setpriv + " to run as another user";
    if (!ordinaryUser()) return std::string("no user ") + userName + " could be made (useradd)";
    return "";
}

fs::path reachableByAnyone(const fs::path& item) {
    static const ReachableFolder folder;
    static std::map<fs::path, fs::path> copies;
    const fs::path source = fs::absolute(item).lexically_normal();
    // An item is copied once per test program, so files added to the source later do not appear in
    // its copy.
    if (const auto known = copies.find(source); known != copies.end()) return known->second;
    // The numbered parent keeps equal names apart: two different items called "hooks" become
    // 0/hooks and 1/hooks.
    const fs::path copy = folder.path() / std::to_string(copies.size()) / source.filename();
    fs::create_directories(copy.parent_path());
    fs::permissions(copy.parent_path(), fs::perms(0755));
    constexpr auto whole = fs::copy_options::recursive | fs::copy_options::copy_symlinks;
    std::error_code linked;
    // Hard links save copying the bytes but fail across file systems. Whatever the attempt left is
    // then removed before a full copy. A linked file shares its content with the source, so
    // writing into it changes both.
    fs::copy(source, copy, whole | fs::copy_options::create_hard_links, linked);
    if (linked) {
        fs::remove_all(copy);
        fs::copy(source, copy, whole);
    }
    return copies.emplace(source, copy).first->second;
}

}  // namespace morlune::test
