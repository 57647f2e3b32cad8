#pragma once

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Status.h"
#include "platform/System.h"
#include "wiring/ConfigDocument.h"

namespace morlune {

// Writes `after` over the agent config file `at` that `loaded` was read from. The file as read
// is copied aside first (backUpConfig) when `after` lacks anything of it but entries running
// exactly one of `ownCommands`, or when its numbers would not come back as written; when that
// copy cannot be made, nothing is written and the failure is returned.
Status rewriteConfig(System& system, const fs::path& at, const ConfigDocument& loaded,
                     const nlohmann::json& after, const std::set<std::string>& ownCommands);

}  // namespace morlune
