#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace morlune::test {

namespace fs = std::filesystem;

// Every item below a folder by its relative path, as one line that a failed comparison shows
// plainly: "folder 0755", "file 0600 <content>", "link -> <target>", or the type and mode of
// anything else ("fifo 0644"). Two equal snapshots mean the same tree byte for byte, modes
// included. Links are not followed.
std::map<std::string, std::string> snapshotOf(const fs::path& folder);

}  // namespace morlune::test
