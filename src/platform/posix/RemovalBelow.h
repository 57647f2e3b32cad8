#pragma once

#include <filesystem>

#include "contract/Descriptor.h"
#include "platform/Status.h"

namespace morlune::posix {

// Removes the file or tree at `path` below the folder `within` without ever leaving `within`
// through a link, however the links below it change while it runs. `within` is opened as it is
// named; from there every folder is opened from its parent's descriptor without following a
// link. A link met on the way is read and its target resolved again from `within`'s descriptor,
// so it is followed only where it leads back inside (a dotfiles folder kept in the home); a link
// leading out fails with EXDEV and nothing is removed. A link at `path` or inside the tree is
// removed itself. ENOENT when nothing is there.
// Given `verifiedWithin`, root's descriptor of `within` (see RootOnlyWay), the walk starts there
// and every folder on the way must be root's alone too, else EACCES and nothing is removed.
Status removeBelow(const std::filesystem::path& within, const std::filesystem::path& path,
                   const Descriptor* verifiedWithin = nullptr);

}  // namespace morlune::posix
