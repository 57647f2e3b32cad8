#pragma once

#include <string>

namespace morlune::tray_app {

// The language every text of the app is shown in.
enum class Language { english, chinese };

// Chinese when the user's first preferred language is Chinese, by the installer's own rule over
// the process's environment.
Language preferredLanguage();

// The Chinese text for a Chinese reader, else the English one.
inline std::string inLanguage(Language language, const char* zh, const char* en) {
    return language == Language::chinese ? zh : en;
}

}  // namespace morlune::tray_app
