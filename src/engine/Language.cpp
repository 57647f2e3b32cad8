#include "engine/Language.h"

#include <atomic>

#include "engine/PreferredLanguages.h"
#include "engine/System.h"

namespace morlune {

namespace {
enum Decision { undecided, english, chinese };
std::atomic<Decision> decision{undecided};
}  // namespace

void Language::decide(System& system) {
    decision = languages::prefersChinese(system.preferredLanguages()) ? chinese : english;
}

bool Language::isChinese() {
    return decision == chinese;
}

std::string joinNames(const std::vector<std::string>& names) {
    const std::string separator = localized("、", ", ");
    std::string joined;
    for (const auto& name : names) {
        if (!joined.empty()) joined += separator;
        joined += name;
    }
    return joined;
}

}  // namespace morlune
