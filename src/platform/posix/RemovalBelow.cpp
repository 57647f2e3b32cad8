/*
 * Removes one entry, or a whole tree, below a given folder without letting symbolic links lead the
 * way outside it. removeBelow walks to the folder holding the entry one name at a time, opening
 * each folder from the descriptor of the one before, and OpenFolders keeps that chain so that ".."
 * can step back along it. A link on the way is read and its parts are put before those still to
 * walk. The last name goes to removeEntry, which works from the open parent and follows no link.
 */
#include "platform/posix/RemovalBelow.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "contract/Descriptor.h"
#include "platform/posix/RootOnlyWay.h"

namespace morlune::posix {

namespace fs = std::filesystem;

namespace {

// Ends the walk when links point at each other in a circle: the 41st link fails with ELOOP.
constexpr int mostLinksOnTheWay = 40;
// O_NOFOLLOW makes opening a link fail, which is how the walk notices one.
constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The folders from `within` down to where the walk stands, each opened from the one before.
class OpenFolders {
  public:
    ~OpenFolders() {
        for (int fd : fds_) ::close(fd);
    }
    void push(int fd) { fds_.push_back(fd); }
    void pop() {
        ::close(fds_.back());
        fds_.pop_back();
    }
    // The first folder stays open, since an absolute link starts over from it.
    void backToTop() {
        while (fds_.size() > 1) pop();
    }
    int deepest() const { return fds_.back(); }
    bool atTop() const { return fds_.size() == 1; }

  private:
    std::vector<int> fds_;
};

std::deque<std::string> partsOf(const fs::path& relative) {
    std::deque<std::string> parts;
    for (const auto& part : relative)
        if (!part.empty()) parts.push_back(part.string());
    return parts;
}

// `target`, an absolute path, relative to `within` as named or as it really is; none when it
// lies outside.
std::optional<fs::path> insideOf(const fs::path& within, const fs::path& target) {
    std::vector<fs::path> bases{within.lexically_normal()};
    std::error_code error;
    if (const fs::path real = fs::canonical(within, error); !error) bases.push_back(real);
    for (const auto& base : bases) {
        const fs::path relative = target.lexically_normal().lexically_relative(base);
        // A target equal to the base gives ".", which counts as inside and which the walk skips.
        if (!relative.empty() && *relative.begin() != "..") return relative;
    }
    return std::nullopt;
}

Status leavesFolder(const fs::path& path, const fs::path& within) {
    return Status::failure(EXDEV, path.string() + ": the way there leads out of " +
                                      within.string() + " through a symbolic link");
}

// Removes the entry `name` of the folder `parent`, a whole tree when it is a folder, following
// no link. `reported` is its path, for errors.
Status removeEntry(int parent, const std::string& name, const fs::path& reported) {
    struct stat info {};
    if (::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return Status::fromErrno(errno, reported.string());
    if (S_ISDIR(info.st_mode)) {
        const int fd = ::openat(parent, name.c_str(), folderFlags);
        // Swapped for something else since: whatever it is now goes as an entry of its own.
        if (fd < 0 && (errno == ELOOP || errno == ENOTDIR))
            return removeEntry(parent, name, reported);
        if (fd < 0) return Status::fromErrno(errno, reported.string());
        DIR* folder = ::fdopendir(fd);
        if (!folder) {
            const int error = errno;
            ::close(fd);
            return Status::fromErrno(error, reported.string());
        }
        // All names are read before the first removal, so that the folder does not change while it
        // is being listed.
        std::vector<std::string> names;
        while (const dirent* entry = ::readdir(folder)) {
            const std::string child = entry->d_name;
            if (child != "." && child != "..") names.push_back(child);
        }
        Status removed = Status::success();
        for (const auto& child : names) {
            removed = removeEntry(::dirfd(folder), child, reported / child);
            // The first failure ends the work; what was removed before it stays removed.
            if (!removed.ok()) break;
        }
        ::closedir(folder);
        if (!removed.ok()) return removed;
        if (::unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0)
            return Status::fromErrno(errno, reported.string());
        return Status::success();
    }
    if (::unlinkat(parent, name.c_str(), 0) != 0)
        return Status::fromErrno(errno, reported.string());
    return Status::success();
}

}  // namespace

Status removeBelow(const fs::path& within, const fs::path& path, const Descriptor* verifiedWithin) {
    // Compared by spelling alone: within /a, the path /a/b/../c gives "c", while /a itself gives
    // "." and is refused.
    const fs::path relative = path.lexically_normal().lexically_relative(within.lexically_normal());
    if (relative.empty() || relative == "." || *relative.begin() == "..")
        return Status::failure(EINVAL, path.string() + ": not inside " + within.string());
    OpenFolders folders;
    // Duplicated because OpenFolders closes what it holds, and the caller's descriptor must stay
    // open.
    const int top = verifiedWithin ? ::fcntl(verifiedWithin->get(), F_DUPFD_CLOEXEC, 0)
                                   : ::open(within.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (top < 0) return Status::fromErrno(errno, within.string());
    folders.push(top);

    std::deque<std::string> way = partsOf(relative);
    // Kept out of the walk, so that a link at the last name is itself removed and not what it
    // points to.
    const std::string name = way.back();
    way.pop_back();
    for (int links = 0; !way.empty();) {
        const std::string part = way.front();
        way.pop_front();
        if (part == ".") continue;
        if (part == "..") {
            if (folders.atTop()) return leavesFolder(path, within);
            folders.pop();
            continue;
        }
        const int fd = ::openat(folders.deepest(), part.c_str(), folderFlags);
        if (fd >= 0) {
            folders.push(fd);
            // Checked after the push, so that OpenFolders closes the folder on refusal too.
            if (verifiedWithin && untrustedFolder(fd, within / part))
                return Status::fromErrno(EACCES, path.string());
            continue;
        }
        // A plain file ends up here as well as a link; readlinkat tells them apart by failing with
        // EINVAL, reported as ENOTDIR.
        if (errno != ELOOP && errno != ENOTDIR) return Status::fromErrno(errno, path.string());
        char target[PATH_MAX];
        const ssize_t length = ::readlinkat(folders.deepest(), part.c_str(), target, sizeof target);
        if (length < 0) return Status::fromErrno(errno == EINVAL ? ENOTDIR : errno, path.string());
        if (++links > mostLinksOnTheWay) return Status::fromErrno(ELOOP, path.string());
        fs::path next(std::string(target, static_cast<size_t>(length)));
        if (next.is_absolute()) {
            const auto inside = insideOf(within, next);
            if (!inside) return leavesFolder(path, within);
            folders.backToTop();
            next = *inside;
        }
        auto parts = partsOf(next);
        // A relative link counts from the folder holding it, which is still the deepest: with "b"
        // left to walk, a link to "../x" leaves "..", "x", "b".
        way.insert(way.begin(), parts.begin(), parts.end());
    }
    return removeEntry(folders.deepest(), name, path);
}

}  // namespace morlune::posix
