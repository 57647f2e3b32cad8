#include "RadarStart.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "RadarModule.h"
#include "Texts.h"

namespace morlune::tray_app {

namespace {

constexpr int cannotShow = 2;

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

int startRadar(int argc, char** argv, Language language) {
    if (!isSet("QT_QPA_PLATFORM") && !isSet("WAYLAND_DISPLAY") && !isSet("DISPLAY")) {
        std::cerr << texts::noDisplay(language);
        return cannotShow;
    }
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    const auto file = program.parent_path().parent_path() / "Frameworks" / radarModuleFile;
    void* module = error ? nullptr : dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto entry =
        module ? reinterpret_cast<RadarModuleMain>(dlsym(module, radarModuleEntry)) : nullptr;
    if (!entry) {
        std::cerr << texts::cannotLoadRadar(error ? error.message() : dlerror(), language);
        return cannotShow;
    }
    return entry(argc, argv);
}

}  // namespace morlune::tray_app
