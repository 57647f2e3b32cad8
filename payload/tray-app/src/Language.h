#pragma once

#include <string>

#include "contract/Language.h"

namespace morlune::tray_app {

// Chinese when the user's first preferred language is Chinese, by the installer's own rule over
// the process's environment.
Language preferredLanguage();

// The Chinese text for a Chinese reader, else the English one.
inline std::string inLanguage(Language language, const char* zh, const char* en) {
    return language == Language::chinese ? zh : en;
}

}  // namespace morlune::tray_app
