#pragma once

#include <map>
#include <string>
#include <vector>

namespace morlune {

class System;

namespace Language {
// The user's preferred languages, most preferred first, as the variables of `environment` name
// them (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
std::vector<std::string> preferredIn(const std::map<std::string, std::string>& environment);
// True when the user's first preferred language is Chinese, as `decide` found; English until
// then.
bool isChinese();
// Decides the language from the languages `system`'s environment prefers. The entry does this once
// at start; a test does it again to read the other language's texts.
void decide(System& system);
}  // namespace Language

// The Chinese text when the user reads Chinese, else the English one. A copy: the arguments are
// often temporaries, and a reference to one would dangle once the statement ends.
inline std::string localized(const std::string& zh, const std::string& en) {
    return Language::isChinese() ? zh : en;
}

// `items` one after another with `separator` between each two.
std::string joined(const std::vector<std::string>& items, const std::string& separator);

// A list of names as a user reads it: joined with "、" in Chinese and ", " in English.
std::string joinNames(const std::vector<std::string>& names);

}  // namespace morlune
