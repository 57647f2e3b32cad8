/*
 * Chooses Chinese or English from the first non-empty locale setting, with LANGUAGE asked first.
 */
#include "Language.h"

#include <cstdlib>

namespace morlune::radar {

Language preferredLanguage(const Environment& environment) {
    std::string first;
    if (const char* list = environment("LANGUAGE")) {
        first = list;
        // Only the first entry counts: "de:zh" gives "de", hence English.
        first = first.substr(0, first.find(':'));
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (!first.empty()) break;
        if (const char* value = environment(name)) first = value;
    }
    // With nothing set, `first` is empty, which gives English.
    return first.starts_with("zh") ? Language::chinese : Language::english;
}

Language preferredLanguage() {
    return preferredLanguage([](const char* name) { return std::getenv(name); });
}

}  // namespace morlune::radar
