#pragma once

#include <string>

#include "contract/Language.h"

namespace morlune::tray_app {

// Chinese when the user's first preferred language is Chinese, by the installer's own rule over
// the process's environment.
Language preferredLanguage();

}  // namespace morlune::tray_app
