/*
 * Decides once which language texts are shown in and keeps the answer for the whole process, where
 * localized and joinNames read it.
 */
#include "install/Language.h"

#include <atomic>

#include "contract/PreferredLanguages.h"
#include "platform/System.h"

namespace morlune {

namespace {
enum Decision { undecided, english, chinese };
// Atomic, so threads may read it while `decide` writes. Until then it is undecided, which
// isChinese answers with false.
std::atomic<Decision> decision{undecided};
}  // namespace

std::vector<std::string> Language::preferredIn(const Environment& environment) {
    // The pointers handed out point into `environment`, so nothing is copied for the lookup; null
    // means the variable is absent.
    return languages::preferredLanguages([&environment](const char* name) -> const char* {
        const auto variable = environment.find(name);
        return variable == environment.end() ? nullptr : variable->second.c_str();
    });
}

void Language::decide(System& system) {
    decision = languages::prefersChinese(preferredIn(system.environment())) ? chinese : english;
}

bool Language::isChinese() {
    return decision == chinese;
}

std::string joined(const std::vector<std::string>& items, const std::string& separator) {
    std::string text;
    // The separator goes before each item but the first.
    for (size_t i = 0; i < items.size(); ++i) text += (i ? separator : "") + items[i];
    return text;
}

std::string joinNames(const std::vector<std::string>& names) {
    return joined(names, localized("、", ", "));
}

}  // namespace morlune
