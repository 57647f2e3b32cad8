#pragma once

// The one rule by which the installer and the app it carries choose their language, decided once
// where each program starts and handed down as a value.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace morlune {

// The language every text for the user is shown in.
enum class Language { english, chinese };
// Each of them, in the order of `Language`: a text keeps one form for each.
inline constexpr Language allLanguages[] = {Language::english, Language::chinese};

namespace languages {

// "zh_CN.UTF-8@euro" -> "zh-CN"; "C" and "POSIX" are no language at all ("").
inline std::string languageTag(std::string_view locale) {
    std::string tag(locale.substr(0, locale.find_first_of(".@")));
    if (tag == "C" || tag == "POSIX") return {};
    for (char& c : tag)
        if (c == '_') c = '-';
    return tag;
}

// The user's preferred languages, most preferred first, from the environment as `variable`
// (getenv-like: null when unset) reads it. LANGUAGE is a priority list of its own, whose empty,
// "C" and "POSIX" entries are passed over; when it names no language, the first non-empty of
// LC_ALL, LC_MESSAGES and LANG names the one locale (none when that is "C" or "POSIX").
template <typename Variable>
std::vector<std::string> preferredLanguages(Variable&& variable) {
    std::vector<std::string> languages;
    if (const char* list = variable("LANGUAGE"); list && *list) {
        const std::string_view value = list;
        for (size_t start = 0; start <= value.size();) {
            const size_t end = std::min(value.find(':', start), value.size());
            if (auto tag = languageTag(value.substr(start, end - start)); !tag.empty())
                languages.push_back(std::move(tag));
            start = end + 1;
        }
        if (!languages.empty()) return languages;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = variable(name); value && *value) {
            if (auto tag = languageTag(value); !tag.empty()) languages.push_back(std::move(tag));
            break;
        }
    }
    return languages;
}

// Chinese is shown when the first preferred language is Chinese.
inline bool prefersChinese(const std::vector<std::string>& languages) {
    return !languages.empty() && languages.front().starts_with("zh");
}

}  // namespace languages

// The user's language, from the environment as `variable` reads it (see preferredLanguages).
template <typename Variable>
Language languageOf(Variable&& variable) {
    return languages::prefersChinese(languages::preferredLanguages(variable)) ? Language::chinese
                                                                              : Language::english;
}

}  // namespace morlune
