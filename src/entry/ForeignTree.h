#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/InstallPaths.h"
#include "texts/Text.h"

namespace morlune {

// Why a run as root must not go on over `paths`: the home folder, or an item on the way to one
// of `places` (what the run would write into or delete from, links followed), belongs to
// another user, or is a folder others may write into without the sticky bit. Whatever root put
// into such a tree would be out of that user's reach, and whatever that user links or renames
// there would steer root's writes and removals to files of root's. None when the run may go
// on: not root, or every item on the way that exists is root's alone. The same rule holds for
// every change during the run (the seam checks it again on each), so that nothing made after
// this check gets root to act in another user's tree.
std::optional<Text> foreignTreeRefusal(const InstallPaths& paths,
                                       const std::vector<fs::path>& places);

}  // namespace morlune
