/*
 * Works out which applications and home folders an install uses. A non-empty MORLUNE_INSTALL_ROOT
 * puts both under one root; otherwise the machine's real folders apply.
 */
#include "engine/InstallPaths.h"

#include "engine/System.h"

namespace morlune {

namespace {

// A leading "~" or "~/" stands for the user's home folder.
fs::path expandTilde(const std::string& value, System& system) {
    if (value == "~") return system.home();
    // Both characters must go: joining home with "/x" would replace home, since an absolute right
    // side wins.
    if (value.starts_with("~/")) return system.home() / value.substr(2);
    return value;
}

}  // namespace

InstallPaths InstallPaths::resolve(System& system) {
    const Environment environment = system.environment();
    const auto root = environment.find("MORLUNE_INSTALL_ROOT");
    if (root != environment.end() && !root->second.empty()) {
        std::error_code ignored;
        // With the root set to "/tmp/a/../b", base becomes "/tmp/b", giving "/tmp/b/Applications"
        // and "/tmp/b/home".
        const fs::path base =
            fs::absolute(expandTilde(root->second, system), ignored).lexically_normal();
        InstallPaths paths{base / "Applications", base / "home", true};
        (void)system.makeFolder(paths.applications);
        (void)system.makeFolder(paths.home);
        return paths;
    }

    const fs::path home = system.home();
    fs::path applications = system.systemApplications();
    // Without write access to the shared folder, the app goes to the user's own, which may not
    // exist yet.
    if (!system.isWritable(applications)) {
        applications = home / "Applications";
        (void)system.makeFolder(applications);
    }
    return InstallPaths{applications, home, false};
}

const std::vector<std::string>& legacyHookScripts() {
    static const std::vector<std::string> scripts{"quillhaven-status.sh", "quillhaven-usage.py"};
    return scripts;
}

}  // namespace morlune
