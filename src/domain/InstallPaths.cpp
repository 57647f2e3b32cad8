/*
 * Works out where an install goes, from the environment, the home folder and the machine's
 * locations. locate() makes no folders itself; resolve() calls it and then creates the two base
 * folders of a sandbox. A non-empty MORLUNE_INSTALL_ROOT decides first, and the XDG variables are
 * then not consulted.
 */
#include "domain/InstallPaths.h"

#include <algorithm>

#include "contract/DesktopEntry.h"
#include "platform/System.h"

namespace morlune {

namespace {

// A leading "~" or "~/" stands for the user's home folder.
fs::path expandTilde(const std::string& value, System& system) {
    if (value == "~") return system.home();
    // Drops the slash too, since joining a path that begins with "/" would replace the home
    // instead of extending it. With home /u, "~/x" gives /u/x; "~other/x" falls through unchanged.
    if (value.starts_with("~/")) return system.home() / value.substr(2);
    return value;
}

}  // namespace

InstallPaths InstallPaths::locate(System& system, const MachineLocations& machine) {
    const Environment environment = system.environment();
    const auto root = environment.find("MORLUNE_INSTALL_ROOT");
    if (root != environment.end() && !root->second.empty()) {
        std::error_code ignored;
        // Made absolute so that a relative root no longer depends on the working directory, and
        // normalised so that "/t/a/../s" gives /t/s/Applications.
        const fs::path base =
            fs::absolute(expandTilde(root->second, system), ignored).lexically_normal();
        return InstallPaths{.applications = base / "Applications",
                            .home = base / "home",
                            .isSandboxed = true,
                            .machine = machine};
    }
    const fs::path home = system.home();
    const fs::path& applications = machine.applications;
    const auto xdg = [&environment](const char* variable) {
        const auto found = environment.find(variable);
        return desktop::baseFolder(found == environment.end() ? nullptr : found->second.c_str())
            .value_or(fs::path());
    };
    // Falls back to the user's own folder when the shared one cannot be written.
    return InstallPaths{system.isWritable(applications) ? applications : home / "Applications",
                        home,
                        false,
                        xdg("XDG_DATA_HOME"),
                        xdg("XDG_CONFIG_HOME"),
                        machine};
}

InstallPaths InstallPaths::resolve(System& system, const MachineLocations& machine) {
    InstallPaths paths = locate(system, machine);
    // Outside a sandbox, ~/Applications is made by the install, which records it as its own.
    if (paths.isSandboxed) {
        (void)system.makeFolder(paths.applications);
        (void)system.makeFolder(paths.home);
    }
    return paths;
}

std::vector<fs::path> InstallPaths::ownTrees() const {
    std::vector<fs::path> trees{home};
    for (const fs::path& base : {dataHome(), configHome()}) {
        const fs::path relative = base.lexically_relative(home);
        // lexically_relative gives an empty path when the two cannot be related, and a leading
        // ".." when the base lies outside. With home /u, /u/.config gives ".config" and is already
        // covered, while /data gives "../data" and becomes a tree of its own, added once even if
        // both bases are /data.
        const bool insideHome = !relative.empty() && *relative.begin() != "..";
        if (!insideHome && std::find(trees.begin(), trees.end(), base) == trees.end())
            trees.push_back(base);
    }
    return trees;
}

const std::vector<std::string>& legacyHookScripts() {
    static const std::vector<std::string> scripts{"quillhaven-status.sh", "quillhaven-usage.py"};
    return scripts;
}

}  // namespace morlune
