#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "contract/DesktopEntry.h"
#include "contract/StateFolder.h"
#include "domain/MachineLocations.h"

namespace morlune {

class System;
namespace fs = std::filesystem;

// Where the installer puts things: the applications folder, the folder that stands for the
// user's home, and whether both were redirected into a sandbox root. Every location the
// installer writes to derives from these; the machine's fixed locations come along for the
// steps that look there too.
struct InstallPaths {
    fs::path applications;
    fs::path home;
    bool isSandboxed = false;
    // The desktop's base folders where XDG_DATA_HOME and XDG_CONFIG_HOME name them (absolute
    // paths, outside a sandbox); empty for the usual ones under the home.
    fs::path xdgDataHome{};
    fs::path xdgConfigHome{};
    // What the machine keeps in fixed places; outside a sandbox the applications folder is
    // theirs when writable.
    MachineLocations machine{};

    // The sandbox root of MORLUNE_INSTALL_ROOT when it is set and not empty, else the real
    // folders: "/Applications" when writable, otherwise ~/Applications. Creates the sandbox's
    // folders; a failure to create one is left for the steps to meet. ~/Applications is the
    // install's to make, so that its record holds it.
    static InstallPaths resolve(System& system, const MachineLocations& machine = {});
    // The same folders, found without creating any, for deciding whether a run may go on.
    static InstallPaths locate(System& system, const MachineLocations& machine = {});

    fs::path claudeDir() const { return home / state::agentFolderName; }
    fs::path hooksDir() const { return claudeDir() / "hooks"; }
    fs::path settings() const { return claudeDir() / "settings.json"; }
    fs::path stateDir() const { return state::folderIn(home); }
    fs::path codexDir() const { return home / ".codex"; }
    fs::path codexHooks() const { return codexDir() / "hooks"; }
    fs::path codexConfig() const { return codexDir() / "hooks.json"; }
    fs::path legacyStateDir() const { return claudeDir() / "quillhaven"; }
    fs::path installedApp() const { return applications / "Morlune.app"; }
    fs::path legacyApp() const { return applications / "QuillHaven.app"; }
    // Where the desktop reads application menu entries and icons, and autostart entries.
    fs::path dataHome() const { return desktop::dataHome(home, named(xdgDataHome)); }
    fs::path configHome() const { return desktop::configHome(home, named(xdgConfigHome)); }
    // The folders an install creates things below and an uninstall removes from: the home, and
    // the desktop's base folders where they lie outside it.
    std::vector<fs::path> ownTrees() const;

  private:
    // A base folder as the variable that names it reads: unset when empty.
    static const char* named(const fs::path& folder) {
        return folder.empty() ? nullptr : folder.c_str();
    }
};

// The hook scripts the predecessor app QuillHaven put in ~/.claude/hooks.
const std::vector<std::string>& legacyHookScripts();

}  // namespace morlune
