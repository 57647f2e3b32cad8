#pragma once

#include <filesystem>
#include <vector>

#include "FolderChanges.h"

namespace morlune::tray_app {

// Follows a folder as it changes, without polling: the files in it, and the folder itself as it
// or one of its two nearest ancestors is created, removed or renamed (where one of them is
// missing, the nearest existing ancestor is followed for it to appear). Every ancestor is watched
// before the folder below it, so nothing that happens between looking and watching is missed.
// Whoever runs the event loop waits for `descriptor()` to become readable and then calls
// `readInto`; nothing here blocks.
class FolderEvents {
  public:
    explicit FolderEvents(std::filesystem::path folder);
    ~FolderEvents();
    FolderEvents(const FolderEvents&) = delete;
    FolderEvents& operator=(const FolderEvents&) = delete;

    // Readable when something happened; -1 where the system would not follow the folder.
    int descriptor() const { return fd_; }
    // Adds what happened since the last call to `changes`.
    void readInto(FolderChanges& changes);

  private:
    void arm();

    std::filesystem::path folder_;
    int fd_;
    // The folder, then its ancestors upwards; the watch of each, -1 while it is missing.
    std::vector<std::filesystem::path> levels_;
    std::vector<int> watches_;
};

}  // namespace morlune::tray_app
