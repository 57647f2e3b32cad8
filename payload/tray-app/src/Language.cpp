#include "Language.h"

#include <cstdlib>

#include "contract/PreferredLanguages.h"

namespace morlune::tray_app {

Language preferredLanguage() {
    const auto variable = [](const char* name) { return std::getenv(name); };
    return languages::prefersChinese(languages::preferredLanguages(variable)) ? Language::chinese
                                                                              : Language::english;
}

}  // namespace morlune::tray_app
