/*
 * Finds a library relative to the running program and looks up one symbol in it: a program at
 * `x/bin/p` loads from `x/Frameworks`.
 */
#include "ModuleLoad.h"

#include <dlfcn.h>

#include <filesystem>

namespace morlune::tray_app {

std::variant<void*, std::string> loadModuleEntry(const char* file, const char* entry) {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return error.message();
    const auto path = program.parent_path().parent_path() / "Frameworks" / file;
    // RTLD_NOW makes an unresolved function fail here, with a reason, not at a later call.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* found = module ? dlsym(module, entry) : nullptr;
    if (!found) return std::string(dlerror());
    return found;
}

}  // namespace morlune::tray_app
