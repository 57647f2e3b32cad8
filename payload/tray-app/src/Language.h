#pragma once

#include <functional>
#include <string>

namespace morlune::tray_app {

// The language every text of the app is shown in.
enum class Language { english, chinese };

// Reads one environment variable; null when it is not set.
using VariableLookup = std::function<const char*(const char*)>;

// Chinese when the user's first preferred language is Chinese, by the installer's own rule.
Language preferredLanguage(const VariableLookup& variable);
Language preferredLanguage();

// The Chinese text for a Chinese reader, else the English one.
inline std::string inLanguage(Language language, const char* zh, const char* en) {
    return language == Language::chinese ? zh : en;
}

}  // namespace morlune::tray_app
