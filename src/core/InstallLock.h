#pragma once

#include <chrono>
#include <memory>

#include "engine/System.h"

namespace morlune {

// How long a second installer waits for the first one before it gives up.
inline constexpr std::chrono::seconds longestLockWait{60};

// Takes the lock that keeps two installers from working on one home at once, waiting for it
// up to `longest` while another process holds it. Fails when the wait ran out, or the lock file
// cannot be made at all.
Result<std::unique_ptr<HeldLock>> waitForInstallLock(System& system, const fs::path& lockFile,
                                                     std::chrono::milliseconds longest);

}  // namespace morlune
