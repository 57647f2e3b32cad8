#pragma once

#include <filesystem>
#include <string>

namespace morlune::tray_app {

// Opens a session's working folder where the user works: in the editor the installer wired
// (see `wiredEditor`), through its launcher, else with the desktop's handler for folders.
class SessionOpener {
  public:
    enum class Result { opened, folderMissing, failed };

    // `home` holds the editors' extensions folders; without one, folders open in the desktop's
    // handler.
    explicit SessionOpener(std::filesystem::path home = {}) : home_(std::move(home)) {}

    // Only an absolute folder that exists is opened.
    Result open(const std::string& folder) const;

  private:
    std::filesystem::path home_;
};

}  // namespace morlune::tray_app
