/*
 * Checks that a display is named, loads the radar's module and hands control to its entry point,
 * whose exit status becomes the result.
 */
#include "RadarStart.h"

#include <cstdlib>
#include <iostream>

#include "ModuleLoad.h"
#include "RadarModule.h"
#include "Texts.h"

namespace morlune::tray_app {

namespace {

constexpr int cannotShow = 2;

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to the empty string counts as unset.
    return value && *value;
}

}  // namespace

int startRadar(int argc, char** argv, Language language) {
    // Checked first, so that nothing of the window system is loaded without a display.
    if (!isSet("QT_QPA_PLATFORM") && !isSet("WAYLAND_DISPLAY") && !isSet("DISPLAY")) {
        std::cerr << texts::noDisplay(language);
        return cannotShow;
    }
    const auto entry = loadModuleEntry(radarModuleFile, radarModuleEntry);
    // The result holds either the reason for a failure or the entry's address.
    if (const auto* why = std::get_if<std::string>(&entry)) {
        std::cerr << texts::cannotLoadRadar(*why, language);
        return cannotShow;
    }
    return reinterpret_cast<RadarModuleMain>(std::get<void*>(entry))(argc, argv);
}

}  // namespace morlune::tray_app
