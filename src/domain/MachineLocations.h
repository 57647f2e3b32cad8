#pragma once

#include <filesystem>

namespace morlune {

namespace fs = std::filesystem;

// Where the machine keeps what the install looks for in fixed places: the applications folder
// shared by all users, and the two tools of the system that the App step runs. Plain values,
// the real ones by default; tests point them into a folder of their own.
struct MachineLocations {
    fs::path applications = "/Applications";
    fs::path codesign = "/usr/bin/codesign";
    fs::path tccutil = "/usr/bin/tccutil";
};

}  // namespace morlune
