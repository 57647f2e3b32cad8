#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/posix/PosixSystem.h"

namespace morlune {

namespace {

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// flock() on an open lock file. The file is removed while the lock is still held, so that the
// next holder creates a fresh one and nothing is left in the user's folder.
class FileLock final : public HeldLock {
  public:
    FileLock(int fd, fs::path path) : fd_(fd), path_(std::move(path)) {}
    ~FileLock() override {
        struct stat held {
        }, named{};
        if (::fstat(fd_, &held) == 0 && ::lstat(path_.c_str(), &named) == 0 &&
            sameFile(held, named))
            (void)::unlink(path_.c_str());
        ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    int fd_;
    fs::path path_;
};

}  // namespace

Result<std::unique_ptr<HeldLock>> PosixSystem::tryLockExclusively(const fs::path& path) {
    // A holder removes the file as it lets go; whoever locked the removed file meanwhile must
    // take the one that stands at the name now. Each round means another process moved on.
    for (int round = 0; round < 100; ++round) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return Status::fromErrno(errno, path.string());
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            return Status::fromErrno(error == EAGAIN ? EWOULDBLOCK : error, path.string());
        }
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && sameFile(held, named))
            return std::unique_ptr<HeldLock>(std::make_unique<FileLock>(fd, path));
        ::close(fd);
    }
    return Status::fromErrno(EWOULDBLOCK, path.string());
}

}  // namespace morlune
