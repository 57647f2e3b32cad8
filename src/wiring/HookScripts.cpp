#include "wiring/HookScripts.h"

namespace morlune {

const std::vector<std::string>& hookScripts() {
    // The usage script is only carried along; the agents run the status script.
    static const std::vector<std::string> scripts{statusScriptName, "morlune-usage.py"};
    return scripts;
}

Status placeScript(System& system, const fs::path& from, const fs::path& to) {
    if (system.exists(to)) {
        if (Status removed = system.remove(to); !removed.ok()) return removed;
    }
    if (Status copied = system.copy(from, to); !copied.ok()) return copied;
    using fs::perms;
    return system.setMode(to, perms::owner_all | perms::group_read | perms::group_exec |
                                  perms::others_read | perms::others_exec);
}

}  // namespace morlune
