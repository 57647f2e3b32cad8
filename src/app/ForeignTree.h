#pragma once

#include <optional>
#include <string>
#include <vector>

#include "install/InstallPaths.h"
#include "texts/Text.h"

namespace morlune {

// Why a run as root must not go on over `paths`: the home folder, or a folder on the way to one
// of `places` (what the run would write into or delete from), belongs to another user. Whatever
// root put into such a tree would be out of that user's reach, and whatever that user links
// there would steer root's writes and removals to files of root's. None when the run may go on:
// not root, or every such folder that exists is root's own.
std::optional<Text> foreignTreeRefusal(const InstallPaths& paths,
                                       const std::vector<fs::path>& places);

}  // namespace morlune
