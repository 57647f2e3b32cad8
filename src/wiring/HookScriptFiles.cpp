/*
 * Replaces a script by removing the old copy, copying the new one and setting mode 0755, in that
 * order; the first step to fail ends the work.
 */
#include "wiring/HookScriptFiles.h"

namespace morlune {

Status placeScript(System& system, const std::filesystem::path& from,
                   const std::filesystem::path& to) {
    if (system.exists(to)) {
        if (Status removed = system.remove(to); !removed.ok()) return removed;
    }
    if (Status copied = system.copy(from, to); !copied.ok()) return copied;
    using std::filesystem::perms;
    return system.setMode(to, perms::owner_all | perms::group_read | perms::group_exec |
                                  perms::others_read | perms::others_exec);
}

}  // namespace morlune
