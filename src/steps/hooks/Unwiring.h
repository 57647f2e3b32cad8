#pragma once

#include <optional>
#include <set>
#include <string>

#include "platform/Status.h"
#include "platform/System.h"

namespace morlune {

// Takes the installer's hook entries, current and legacy, out of the agent config file at `at`
// and keeps everything else. None when the file holds none of them, or cannot be read or
// parsed: it is then left byte for byte as it was. Otherwise how rewriting it went: the file
// as read is copied aside first when more than entries running exactly one of `ownCommands`
// leaves it, and a copy that cannot be made stops the rewrite.
std::optional<Status> unwireConfig(System& system, const fs::path& at,
                                   const std::set<std::string>& ownCommands);

}  // namespace morlune
