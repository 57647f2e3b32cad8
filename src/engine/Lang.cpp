/*
 * Picks the interface language from the first preferred language and joins names to suit it.
 */
#include "engine/Lang.h"

#include "engine/System.h"

namespace morlune {

bool ILang::isZH() {
    // Prefix matching accepts "zh-Hans" as well as "zh"; an empty list counts as English.
    static const bool zh = [] {
        const auto languages = System::real().preferredLanguages();
        const std::string first = languages.empty() ? "en" : languages.front();
        return first.starts_with("zh");
    }();
    return zh;
}

std::string joinNames(const std::vector<std::string>& names) {
    const std::string& separator = L("、", ", ");
    std::string joined;
    for (const auto& name : names) {
        if (!joined.empty()) joined += separator;
        joined += name;
    }
    return joined;
}

}  // namespace morlune
