#pragma once

// Whose home the installer and the app work in: HOME when it holds an absolute path, else the
// user's entry in the password database.

#include <pwd.h>
#include <unistd.h>

#include <filesystem>

namespace morlune {

// `home` is the value of HOME (null when unset).
inline std::filesystem::path userHome(const char* home) {
    if (home && home[0] == '/') return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "/";
}

}  // namespace morlune
