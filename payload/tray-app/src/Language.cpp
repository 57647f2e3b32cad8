#include "Language.h"

#include <cstdlib>

#include "engine/PreferredLanguages.h"

namespace morlune::tray_app {

Language preferredLanguage(const VariableLookup& variable) {
    return languages::prefersChinese(languages::preferredLanguages(variable)) ? Language::chinese
                                                                              : Language::english;
}

Language preferredLanguage() {
    return preferredLanguage([](const char* name) { return std::getenv(name); });
}

}  // namespace morlune::tray_app
