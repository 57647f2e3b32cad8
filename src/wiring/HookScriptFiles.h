#pragma once

#include <filesystem>

#include "engine/Status.h"
#include "engine/System.h"

namespace morlune {

// The status hook that the agents' hook tables run.
inline constexpr const char* statusScriptName = "morlune-status.sh";

// Puts the payload's script `from` at `to`, replacing an older copy, executable for everyone.
Status placeScript(System& system, const std::filesystem::path& from,
                   const std::filesystem::path& to);

}  // namespace morlune
