#pragma once

#include <optional>
#include <string>

#include "engine/System.h"

namespace morlune {

// Why a run as root must not touch this home folder: it belongs to another user, and whatever an
// install put there would belong to root, out of that user's reach. None when the run may go on:
// not root, a home of root's own or none at all, or a sandbox (MORLUNE_INSTALL_ROOT).
std::optional<std::string> foreignHomeRefusal(const Environment& environment, System& system);

}  // namespace morlune
