#include "platform/posix/FileContents.h"

#include <unistd.h>

#include <cerrno>

namespace morlune {

namespace {

// The refusals that mean "not here" (another file system, a kernel or file system without the
// call) rather than a failure of the copy itself.
bool refusedInKernel(int osError) {
    return osError == EXDEV || osError == EINVAL || osError == ENOSYS || osError == EOPNOTSUPP;
}

Status copyThroughBuffer(int in, const std::filesystem::path& from, int out,
                         const std::filesystem::path& to) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return Status::fromErrno(errno, from.string());
        }
        if (got == 0) return Status::success();
        if (Status written = writeAll(out, buffer, static_cast<size_t>(got), to); !written.ok())
            return written;
    }
}

}  // namespace

Status writeAll(int fd, const char* data, size_t size, const std::filesystem::path& path) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return Status::fromErrno(errno, path.string());
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return Status::success();
}

ssize_t copyRangeInKernel(int in, int out, size_t length) {
    return ::copy_file_range(in, nullptr, out, nullptr, length, 0);
}

Status copyContents(int in, const std::filesystem::path& from, int out,
                    const std::filesystem::path& to, off_t size, CopyRange copyRange) {
    off_t copied = 0;
    for (;;) {
        const ssize_t got = copyRange(in, out, 1 << 30);
        if (got > 0) {
            copied += got;
            continue;
        }
        // Some file systems report an early end (files that give their size as 0, for one);
        // the buffer then reads on to the true end.
        if (got == 0 && copied >= size) return Status::success();
        if (got == 0) break;
        if (errno == EINTR) continue;
        if (!refusedInKernel(errno)) return Status::fromErrno(errno, to.string());
        break;
    }
    // Both offsets stand where the kernel stopped, so the buffer carries on from there.
    return copyThroughBuffer(in, from, out, to);
}

}  // namespace morlune
