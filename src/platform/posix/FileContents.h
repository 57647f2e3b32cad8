#pragma once

#include <sys/types.h>

#include <filesystem>

#include "platform/Status.h"

namespace morlune {

// Copies up to `length` bytes from the current offset of one open file to that of another, as
// copy_file_range(2) does: the count copied, 0 at the end, -1 with errno on failure.
using CopyRange = ssize_t (*)(int in, int out, size_t length);

// Writes all of `size` bytes, however many calls it takes. `path` is for the error description.
Status writeAll(int fd, const char* data, size_t size, const std::filesystem::path& path);

// copy_file_range(2) itself.
ssize_t copyRangeInKernel(int in, int out, size_t length);

// Copies the rest of `in` (which holds `size` bytes) to `out`. In the kernel where it can, so
// that a file system that shares blocks clones them; through a buffer where the kernel or the
// file system refuses. The paths are for error descriptions only.
Status copyContents(int in, const std::filesystem::path& from, int out,
                    const std::filesystem::path& to, off_t size,
                    CopyRange copyRange = copyRangeInKernel);

}  // namespace morlune
