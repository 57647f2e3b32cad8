#pragma once

// The app's desktop entry as the installer writes it and the app reads it: its file name, the
// line that marks it as ours, and the folders the desktop keeps entries in.

#include <filesystem>
#include <optional>

namespace morlune::desktop {

namespace fs = std::filesystem;

// The app as desktops name it (a notification's sender, a window's entry), and its entry's file.
inline constexpr const char* appId = "morlune";
inline constexpr const char* entryName = "morlune.desktop";
inline constexpr const char* iconName = "morlune";
// Carried by every entry the installer or the app writes; an entry without it is the user's.
inline constexpr const char* ownMark = "X-Morlune-Installed=true";
inline constexpr const char* autostartKey = "X-GNOME-Autostart-enabled";

// The base folder an XDG variable (XDG_DATA_HOME, XDG_CONFIG_HOME) names, as the desktop reads
// it: only an absolute path counts. `value` is the variable's value, null when unset.
inline std::optional<fs::path> baseFolder(const char* value) {
    if (!value || value[0] != '/') return std::nullopt;
    fs::path folder = fs::path(value).lexically_normal();
    return folder.has_filename() ? folder : folder.parent_path();
}

// Where menu entries and autostart entries live, for the values of XDG_DATA_HOME and
// XDG_CONFIG_HOME.
inline fs::path dataHome(const fs::path& home, const char* xdgDataHome) {
    return baseFolder(xdgDataHome).value_or(home / ".local" / "share");
}
inline fs::path configHome(const fs::path& home, const char* xdgConfigHome) {
    return baseFolder(xdgConfigHome).value_or(home / ".config");
}
inline fs::path menuEntry(const fs::path& dataHome) {
    return dataHome / "applications" / entryName;
}
inline fs::path autostartEntry(const fs::path& configHome) {
    return configHome / "autostart" / entryName;
}

}  // namespace morlune::desktop
