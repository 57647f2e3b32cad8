#pragma once

#include "engine/System.h"

namespace morlune {

enum class RunMode { headless, layoutReport, window };

// Headless when MORLUNE_INSTALL_HEADLESS is exactly "1"; else the layout report when
// MORLUNE_INSTALL_DUMPLAYOUT is exactly "1"; else the window.
RunMode chooseRunMode(const Environment& environment);

// True when `environment` holds `name` with exactly `value`.
bool holds(const Environment& environment, const std::string& name, const std::string& value);

}  // namespace morlune
