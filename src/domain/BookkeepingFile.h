#pragma once

#include "platform/Files.h"

namespace morlune {

// A file the installer keeps for itself (the install record, the kept originals) is its own only
// as a regular file. Whatever else holds that name (a folder, a link, a pipe) is the user's: it
// is never read, replaced or removed, and the installer does without the file. Success when the
// name is free or holds a regular file; EEXIST otherwise.
Status bookkeepingFileAt(Files& files, const fs::path& path);

}  // namespace morlune
