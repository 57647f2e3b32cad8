#pragma once

#include "engine/System.h"

namespace morlune {

// Takes the installer's hook entries, current and legacy, out of the agent config file at `at`
// and keeps everything else. True when the file held at least one of them, even if rewriting it
// then failed; a file without them, or one that cannot be read or parsed, is left untouched.
bool unwireConfig(System& system, const fs::path& at);

}  // namespace morlune
