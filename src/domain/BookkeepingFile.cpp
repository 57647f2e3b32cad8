/*
 * Tests existence first, so a free name passes without its kind being asked.
 */
#include "domain/BookkeepingFile.h"

namespace morlune {

Status bookkeepingFileAt(Files& files, const fs::path& path) {
    if (!files.exists(path) || files.isPlainFile(path)) return Status::success();
    return Status::fromErrno(EEXIST, path.string());
}

}  // namespace morlune
