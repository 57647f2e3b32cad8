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

// Puts the payload's script `from` at `to`, replacing an older copy, executable for everyone.
Status placeScript(System& system, const fs::path& from, const fs::path& to);

}  // namespace morlune
