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

// Something at the lock's name that the installer did not make: a link, a pipe, a folder, or a
// file with something in it. It belongs to someone else and stays as it is.
Status notALock(const fs::path& path) {
    return Status::failure(EEXIST, path.string() + ": not the installer's lock file");
}

// A lock that root makes in a user's folder is the user's, so that a root run killed before it
// could remove it never keeps the user's own runs out.
void giveToFolderOwner(int fd, const fs::path& path) {
    if (::geteuid() != 0) return;
    struct stat folder {};
    const fs::path parent = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    if (::stat(parent.c_str(), &folder) == 0 && folder.st_uid != 0 &&
        ::fchown(fd, folder.st_uid, folder.st_gid) != 0) {
        // The lock stays root's; the user's runs then wait for it as for any other holder.
    }
}

}  // namespace

Result<std::unique_ptr<HeldLock>> PosixSystem::tryLockExclusively(const fs::path& path) {
    // A holder removes the file as it lets go; whoever locked the removed file meanwhile must
    // take the one that stands at the name now. Each round means another process moved on.
    for (int round = 0; round < 100; ++round) {
        // Not blocking: a pipe at the name must not hold the installer up.
        const int fd =
            ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (fd < 0) {
            if (errno == ELOOP || errno == EISDIR || errno == ENXIO) return notALock(path);
            return Status::fromErrno(errno, path.string());
        }
        struct stat held {
        }, named{};
        // Ours is always empty; the file of a run that was killed is ours too.
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || held.st_size != 0) {
            ::close(fd);
            return notALock(path);
        }
        giveToFolderOwner(fd, path);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            return Status::fromErrno(error == EAGAIN ? EWOULDBLOCK : error, path.string());
        }
        if (::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && sameFile(held, named))
            return std::unique_ptr<HeldLock>(std::make_unique<FileLock>(fd, path));
        ::close(fd);
    }
    return Status::fromErrno(EWOULDBLOCK, path.string());
}

}  // namespace morlune
