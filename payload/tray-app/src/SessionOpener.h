#pragma once

#include <filesystem>
#include <string>

namespace morlune::tray_app {

// Opens a session's working folder where the user works: in the editor the installer wired
// (see `wiredEditor`), through its launcher, else with the desktop's handler for folders.
class SessionOpener {
  public:
    enum class Result { opened, folderMissing, failed, commandCopied };

    // `home` holds the editors' extensions folders; without one, folders open in the desktop's
    // handler.
    explicit SessionOpener(std::filesystem::path home = {}) : home_(std::move(home)) {}

    // Only an absolute folder that exists is opened.
    Result open(const std::string& folder) const;

    // Opens a session of another machine: where VS Code is the editor wired, in its remote
    // window over ssh (`code --remote ssh-remote+<host> <folder>`); else the command that opens
    // a shell there in its folder goes to the clipboard, for the user to paste into a terminal
    // (`remoteShellCommand`). Only an absolute folder without control characters is opened.
    Result openOn(const std::string& host, const std::string& folder) const;

  private:
    std::filesystem::path home_;
};

}  // namespace morlune::tray_app
