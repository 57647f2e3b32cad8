#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/PosixSystem.h"

namespace morlune {

namespace {

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// flock() on an open lock file. The file is removed while the lock is still held, so that the
// next holder creates a fresh one and nothing is left in the user's folder.
class FileLock final : public HeldLock {
  public:
    // `place` is where the file was reached, and its folder stays open until the lock goes.
    FileLock(int fd, posix::Reached place) : fd_(fd), place_(std::move(place)) {}
    ~FileLock() override {
        struct stat held {
        }, named{};
        const fs::path& path = place_.path;
        if (::fstat(fd_, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && sameFile(held, named))
            (void)::unlink(path.c_str());
        ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    int fd_;
    posix::Reached place_;
};

// Something at the lock's name that the installer did not make: a link, a pipe, a folder, or a
// file with something in it. It belongs to someone else and stays as it is.
Status notALock(const fs::path& path) {
    return Status::failure(EEXIST, path.string() + ": not the installer's lock file");
}

}  // namespace

Result<std::unique_ptr<HeldLock>> PosixSystem::tryLockExclusively(const fs::path& lockFile) {
    // A holder removes the file as it lets go; whoever locked the removed file meanwhile must
    // take the one that stands at the name now. Each round means another process moved on.
    for (int round = 0; round < 100; ++round) {
        auto place = reach(lockFile, posix::AtTheLink::stay);
        if (!place.ok()) return place.status();
        const fs::path& path = place.value().path;
        // Not blocking: a pipe at the name must not hold the installer up.
        const int fd =
            ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (fd < 0) {
            if (errno == ELOOP || errno == EISDIR || errno == ENXIO) return notALock(lockFile);
            return Status::fromErrno(errno, lockFile.string());
        }
        struct stat held {
        }, named{};
        // Ours is always empty; the file of a run that was killed is ours too.
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || held.st_size != 0) {
            ::close(fd);
            return notALock(lockFile);
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            return Status::fromErrno(error == EAGAIN ? EWOULDBLOCK : error, lockFile.string());
        }
        if (::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && sameFile(held, named))
            return std::unique_ptr<HeldLock>(
                std::make_unique<FileLock>(fd, std::move(place.value())));
        ::close(fd);
    }
    return Status::fromErrno(EWOULDBLOCK, lockFile.string());
}

}  // namespace morlune
