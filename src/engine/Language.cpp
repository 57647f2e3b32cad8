/*
 * Holds one process-wide language choice: decide() stores it and isChinese() reads it, so decide()
 * has to run first for the user's preference to count.
 */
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
    // While undecided this is false, the same answer as for English.
    return decision == chinese;
}

std::string joined(const std::vector<std::string>& items, const std::string& separator) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) text += (i ? separator : "") + items[i];
    return text;
}

std::string joinNames(const std::vector<std::string>& names) {
    return joined(names, localized("、", ", "));
}

}  // namespace morlune
