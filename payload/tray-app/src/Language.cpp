#include "Language.h"

#include <cstdlib>

#include "engine/PreferredLanguages.h"

namespace morlune::tray_app {

Language preferredLanguage(const Environment& environment) {
    return languages::prefersChinese(languages::preferredLanguages(environment))
               ? Language::chinese
               : Language::english;
}

Language preferredLanguage() {
    return preferredLanguage([](const char* name) { return std::getenv(name); });
}

}  // namespace morlune::tray_app
