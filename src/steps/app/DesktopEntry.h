#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/StepContext.h"
#include "domain/Uninstalled.h"

namespace morlune {

// How a Linux desktop finds the installed app: an entry in the application menu
// (~/.local/share/applications/morlune.desktop), the app's icon in the icon theme
// (~/.local/share/icons/hicolor/<size>/apps/morlune.<svg|png>), and the entry in
// ~/.config/autostart that the app writes when the user asks it to start at login. A user who
// moved the desktop's folders with XDG_DATA_HOME or XDG_CONFIG_HOME (absolute paths) finds them
// there instead; a sandboxed run keeps them under the sandbox's home.
// The installer writes the menu entry and icons; the autostart entry is the user's choice, which
// the installer only keeps up to date. Every entry of ours carries "X-Morlune-Installed=true",
// so that one the user made under the same name is never taken for ours; an icon is ours when
// the install record says an install created it, or it is the very icon the app carries. What is
// not ours, and any link, is neither written nor removed.

// The text of the app's desktop entry for the program at `program`. With `autostartEnabled`, the
// entry is the autostart one and carries X-GNOME-Autostart-enabled with that value.
std::string desktopEntry(const fs::path& program, std::optional<bool> autostartEnabled = {});

// The Exec= value that runs exactly `program`, whatever characters its path holds, in every
// desktop.
std::string desktopExecValue(const fs::path& program);

// After the app is in place: writes its menu entry and icons, and points an autostart entry of
// ours at the installed program, keeping it on or off as the user left it. Never creates an
// autostart entry. Best effort: a failure leaves the desktop without the entry, and says nothing.
void installDesktopEntry(const StepContext& context);

// Whether the desktop finds the installed app as an install leaves it: the menu entry of ours
// runs the installed program, and every icon the app carries is in the icon theme.
struct DesktopEntryState {
    bool menuEntry = false;
    bool icons = false;
};
DesktopEntryState inspectDesktopEntry(const StepContext& context);

// Removes the menu entry, the icons and the autostart entry of ours; the folders an install made
// for them go with the install record. Found when any of them was there, even if removing it
// then failed. Reads the icons the installed app carries, so it comes before the app goes.
Removal removeDesktopEntry(const StepContext& context);

// The icon theme whose size folders the carried app's icons go into.
fs::path iconTheme(const InstallPaths& paths);

// The folders an install writes the menu entry and the carried app's icons into.
std::vector<fs::path> desktopEntryCreations(const StepContext& context);

// The folders the entries and icons are written into, where a killed run may have left a
// temporary file.
std::vector<fs::path> desktopEntryFolders(System& system, const InstallPaths& paths);

}  // namespace morlune
