#include "domain/UserLanguage.h"

namespace morlune {

namespace {

// The environment as getenv reads it: null for a variable that is not set.
auto variablesOf(const Environment& environment) {
    return [&environment](const char* name) -> const char* {
        const auto variable = environment.find(name);
        return variable == environment.end() ? nullptr : variable->second.c_str();
    };
}

}  // namespace

std::vector<std::string> preferredLanguagesIn(const Environment& environment) {
    return languages::preferredLanguages(variablesOf(environment));
}

Language languageIn(const Environment& environment) {
    return languageOf(variablesOf(environment));
}

}  // namespace morlune
