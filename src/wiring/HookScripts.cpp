#include "wiring/HookScripts.h"

#include "engine/SameContent.h"

namespace morlune {

const std::vector<std::string>& hookScripts() {
    // The usage script is only carried along; the agents run the status script.
    static const std::vector<std::string> scripts{statusScriptName, "morlune-usage.py"};
    return scripts;
}

Status placeScript(System& system, const fs::path& from, const fs::path& to) {
    const Result<std::string> script = system.readFile(from);
    if (!script.ok()) return script.status();
    using fs::perms;
    const perms mode = perms::owner_all | perms::group_read | perms::group_exec |
                       perms::others_read | perms::others_exec;
    if (holdsAlready(system, to, script.value(), mode)) return Status::success();
    return system.replaceFile(to, script.value(), mode);
}

}  // namespace morlune
