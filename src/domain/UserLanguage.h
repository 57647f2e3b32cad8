#pragma once

#include <string>
#include <vector>

#include "contract/Language.h"
#include "platform/System.h"

namespace morlune {

// The user's preferred languages, most preferred first, as the variables of `environment` name
// them (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
std::vector<std::string> preferredLanguagesIn(const Environment& environment);

// The language the installer speaks to a user with this `environment`; the entry decides it once.
Language languageIn(const Environment& environment);

}  // namespace morlune
