#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "platform/System.h"

namespace morlune {

// How long a second installer waits for the first one before it gives up.
inline constexpr std::chrono::seconds longestLockWait{60};

// Asked on the waiting thread before each pause while another installer holds the lock, so the
// caller can say that it waits; answering false gives up the wait at once.
using KeepWaiting = std::function<bool()>;

// Takes the lock that keeps two installers from working on one home at once, waiting for it
// up to `longest` while another process holds it. Fails when the wait ran out or `keepWaiting`
// gave it up (ECANCELED), or the lock file cannot be made at all.
Result<std::unique_ptr<HeldLock>> waitForInstallLock(System& system, const fs::path& lockFile,
                                                     std::chrono::milliseconds longest,
                                                     const KeepWaiting& keepWaiting = {});

}  // namespace morlune
