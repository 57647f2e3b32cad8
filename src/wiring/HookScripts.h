#pragma once

#include <string>
#include <vector>

#include "engine/Status.h"
#include "engine/System.h"

namespace morlune {

// The status hook that the agents' hook tables run.
inline constexpr const char* statusScriptName = "morlune-status.sh";

// The scripts the hooks step puts in ~/.claude/hooks, the status hook first.
const std::vector<std::string>& hookScripts();

// Puts the payload's script `from` at `to`, executable for everyone. An older copy is replaced
// in one rename, so a hook table that runs `to` never finds it missing.
Status placeScript(System& system, const fs::path& from, const fs::path& to);

}  // namespace morlune
