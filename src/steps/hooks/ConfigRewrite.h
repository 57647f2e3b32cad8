#pragma once

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Status.h"
#include "platform/System.h"
#include "steps/hooks/ConfigDocument.h"
#include "steps/hooks/HookTable.h"

namespace morlune {

// Writes `after` over the agent config file `at` that `loaded` was read from. The file as read
// is copied aside first (backUpConfig) when `after` lacks anything of it but entries running
// exactly one of `ownCommands`, or when its numbers would not come back as written; when that
// copy cannot be made, nothing is written and the failure is returned.
Status rewriteConfig(System& system, const fs::path& at, const ConfigDocument& loaded,
                     const nlohmann::json& after, const std::set<std::string>& ownCommands);

// Merges one group per row of `rows`, running `command` plus the row's argument, into the hook
// table of the agent config file `at` (loadConfig, mergeWiring, rewriteConfig with
// `ownCommands`). The note of a backup of an unparsable file when there was one; or why the file
// could not be read or written.
Result<std::optional<Text>> wireConfig(System& system, const fs::path& at,
                                       const std::vector<HookRow>& rows, const std::string& command,
                                       const std::set<std::string>& ownCommands,
                                       const agents::TimeLimit& limit = {});

}  // namespace morlune
