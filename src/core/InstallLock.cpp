/*
 * Polls for the lock about every 100 ms and hands back the last try's own result, unless the
 * caller stops the wait.
 */
#include "core/InstallLock.h"

namespace morlune {

Result<std::unique_ptr<HeldLock>> waitForInstallLock(System& system, const fs::path& lockFile,
                                                     std::chrono::milliseconds longest,
                                                     const KeepWaiting& keepWaiting) {
    const auto deadline = system.steadyNow() + longest;
    for (;;) {
        auto lock = system.tryLockExclusively(lockFile);
        if (lock.ok() || lock.status().osError() != EWOULDBLOCK) return lock;
        // Checked only after a try, so a `longest` of zero still tries once and returns that try's
        // EWOULDBLOCK.
        if (system.steadyNow() >= deadline) return lock;
        if (keepWaiting && !keepWaiting())
            return Status::failure(ECANCELED, lockFile.string() + ": stopped waiting");
        system.sleepFor(std::chrono::milliseconds(100));
    }
}

}  // namespace morlune
