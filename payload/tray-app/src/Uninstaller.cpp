/*
 * Finds the uninstaller by its place relative to the running program and replaces this process
 * with it.
 */
#include "Uninstaller.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "Texts.h"

namespace morlune::tray_app {

namespace fs = std::filesystem;

std::string uninstallerBeside(const std::string& executable) {
    // Two steps up: /a/Contents/MacOS/morlune gives /a/Contents.
    const fs::path contents = fs::path(executable).parent_path().parent_path();
    return (contents / "Resources" / "uninstaller" / "morlune-uninstall").string();
}

std::string ownUninstaller() {
    std::error_code error;
    return uninstallerBeside(fs::read_symlink("/proc/self/exe", error).string());
}

int becomeUninstaller(const std::vector<std::string>& arguments, Language language) {
    const std::string program = ownUninstaller();
    // The pointers lead into `program` and `arguments`, which have to stay unchanged until execv.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    // A successful execv does not return, so reaching this line means it failed.
    std::cerr << texts::cannotStartUninstaller(program, std::strerror(errno), language);
    return 2;
}

}  // namespace morlune::tray_app
