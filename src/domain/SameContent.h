#pragma once

#include <optional>
#include <string>

#include "platform/Files.h"

namespace morlune {

// True when writing `bytes` to `path` would change nothing but the file's time, so that a
// reinstall can leave it as it is. With `mode`: a plain file (not a link) with exactly these
// permission bits holds them, as replaceFile would leave it. Without: the file that `path` is or
// leads to holds them, as writeFileAtomically would leave it.
bool holdsAlready(Files& files, const fs::path& path, const std::string& bytes,
                  std::optional<fs::perms> mode = std::nullopt);

// True when the two trees are alike item for item: the same names, kinds, permission bits,
// file contents and link targets. What cannot be read counts as a difference.
bool sameTree(Files& files, const fs::path& first, const fs::path& second);

}  // namespace morlune
