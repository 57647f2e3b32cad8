#pragma once

#include <QString>
#include <filesystem>

namespace morlune::tray_app {

// Starting at login, which only the user turns on: an entry in ~/.config/autostart that is the
// installer's entry of the app in the application menu with X-GNOME-Autostart-enabled=true
// added. Copying that entry keeps the installer the one writer of its format, and keeps the
// mark by which the installer knows the entry for its own, to update it and to remove it. Where
// the user moved the desktop's folders (XDG_DATA_HOME, XDG_CONFIG_HOME), both entries are there.
class StartAtLogin {
  public:
    explicit StartAtLogin(const std::filesystem::path& home);

    // The app is in the application menu, whose entry starting at login copies.
    bool isAvailable() const;
    // An autostart entry of ours is there and not turned off in the desktop's settings.
    bool isOn() const;
    // Writes the autostart entry, replacing one of ours whole, or removes the one of ours. False
    // when that failed, when there is no menu entry to copy, or when a file or link of the
    // user's holds the entry's name (left as it is).
    bool set(bool on);

  private:
    QString menuEntry_;
    QString autostartEntry_;
};

}  // namespace morlune::tray_app
