#pragma once

#include <set>
#include <string>

namespace morlune::tray_app {

// What changed in a folder since it was last read.
struct FolderChanges {
    // The folder came, went or was replaced, or changes were lost: read all of it again.
    bool everything = false;
    // The entries created, written, removed or renamed in or out of it.
    std::set<std::string> names;

    bool empty() const { return !everything && names.empty(); }
};

}  // namespace morlune::tray_app
