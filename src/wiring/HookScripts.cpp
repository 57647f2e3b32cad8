#include "wiring/HookScripts.h"

#include "engine/SameContent.h"

namespace morlune {

const std::vector<std::string>& statusHookFiles() {
    static const std::vector<std::string> files{statusRecorderName, statusScriptName};
    return files;
}

const std::vector<std::string>& hookScripts() {
    // The usage script is only carried along; the agents run the status script.
    static const std::vector<std::string> scripts = [] {
        std::vector<std::string> all = statusHookFiles();
        all.push_back("morlune-usage.py");
        return all;
    }();
    return scripts;
}

namespace {

// Puts the payload's script `from` at `to`, executable for everyone. An older copy is replaced
// in one rename, so a hook table that runs `to` never finds it missing.
Status placeScript(System& system, const fs::path& from, const fs::path& to) {
    const Result<std::string> script = system.readFile(from);
    if (!script.ok()) return script.status();
    using fs::perms;
    const perms mode = perms::owner_all | perms::group_read | perms::group_exec |
                       perms::others_read | perms::others_exec;
    if (holdsAlready(system, to, script.value(), mode)) return Status::success();
    return system.replaceFile(to, script.value(), mode);
}

}  // namespace

Status placeScripts(System& system, const std::vector<std::string>& names, const fs::path& from,
                    const fs::path& to) {
    for (const auto& name : names) {
        if (!system.exists(from / name)) continue;
        if (Status placed = placeScript(system, from / name, to / name); !placed.ok())
            return placed;
    }
    return Status::success();
}

}  // namespace morlune
