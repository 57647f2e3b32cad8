/*
 * Puts hook scripts from a payload folder into a target folder, and checks whether they are there
 * already. Both functions pass over names the payload lacks and ask holdsAlready about the
 * payload's bytes and one shared mode, so they agree on what counts as current. A small helper
 * quotes paths for use in hook commands.
 */
#include "steps/hooks/HookScripts.h"

#include "domain/SameContent.h"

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

// This is rwxr-xr-x, 0755 in octal.
constexpr fs::perms scriptMode = fs::perms::owner_all | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read |
                                 fs::perms::others_exec;

}  // namespace

bool holdScripts(Files& files, const std::vector<std::string>& names, const fs::path& from,
                 const fs::path& to) {
    for (const auto& name : names) {
        // With no payload file there is nothing to compare, so such a name cannot make the answer
        // false.
        if (!files.exists(from / name)) continue;
        const Result<std::string> script = files.readFile(from / name);
        if (!script.ok() || !holdsAlready(files, to / name, script.value(), scriptMode))
            return false;
    }
    return true;
}

std::string shellQuoted(const std::string& path) {
    std::string quoted = "'";
    for (char c : path) {
        // A quote ends the quoted part, adds an escaped quote and opens a new part: it's becomes
        // 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

Status placeScripts(System& system, const std::vector<std::string>& names, const fs::path& from,
                    const fs::path& to) {
    const fs::perms mode = scriptMode;
    // Those not in place as they are yet, put in place together with one flush.
    std::vector<FileToPlace> scripts;
    for (const auto& name : names) {
        if (!system.exists(from / name)) continue;
        Result<std::string> script = system.readFile(from / name);
        if (!script.ok()) return script.status();
        if (!holdsAlready(system, to / name, script.value(), mode))
            scripts.push_back(
                {.path = to / name, .bytes = std::move(script.value()), .mode = mode});
    }
    // Reached only once every script has been read, so a failed read leaves `to` untouched.
    return scripts.empty() ? Status::success() : system.replaceFiles(scripts);
}

}  // namespace morlune
