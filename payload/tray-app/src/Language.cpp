/*
 * Feeds the shared `languageOf` rule with this process's variables, unset ones as null.
 */
#include "Language.h"

#include <cstdlib>

namespace morlune::tray_app {

Language preferredLanguage() {
    return languageOf([](const char* name) { return std::getenv(name); });
}

}  // namespace morlune::tray_app
