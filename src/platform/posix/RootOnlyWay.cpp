#include "platform/posix/RootOnlyWay.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <vector>

namespace morlune::posix {

namespace {

constexpr int mostLinksOnTheWay = 40;
constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::deque<std::string> partsOf(const fs::path& path) {
    std::deque<std::string> parts;
    for (const auto& part : path.relative_path())
        if (!part.empty()) parts.push_back(part.string());
    return parts;
}

// Why the folder `info` describes is not root's alone; none when it is.
std::optional<Untrusted> untrustedItem(const struct stat& info, const fs::path& shown) {
    if (info.st_uid != 0) return Untrusted{shown, info.st_uid, false};
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (info.st_mode & S_ISVTX) == 0)
        return Untrusted{shown, info.st_uid, true};
    return std::nullopt;
}

// How a walk treats the last name of its path.
enum class LastName {
    folder,        // a folder like every other on the way
    stays,         // the name itself, whatever is there
    linkFollowed,  // the name itself, unless it is a link: then where that leads
};

// The folders from `/` to where a walk stands, each opened from the one before and verified.
struct Walk {
    std::vector<OpenFolder> folders;
    fs::path real = "/";   // the deepest one's path
    std::string lastName;  // where it stopped at the last name (not LastName::folder)
    std::optional<Untrusted> untrusted;
    int error = 0;  // an OS error that stopped it
};

Walk&& failed(Walk& walk, int error) {
    walk.error = error;
    return std::move(walk);
}

Walk&& untrusted(Walk& walk, Untrusted item) {
    walk.untrusted = std::move(item);
    return std::move(walk);
}

// The verified `folder` at `item` taken into the walk, and kept for later walks.
void enter(Walk& walk, OpenFolder folder, const fs::path& item, VerifiedFolders& verified) {
    verified.keep(item, folder);
    walk.folders.push_back(std::move(folder));
    walk.real = item;
}

// A walk takes up the folders `verified` holds and keeps there those it opens.
Walk walkTo(const fs::path& path, LastName lastName, bool create,
            const BeforeCreating& beforeCreating, VerifiedFolders& verified) {
    Walk walk;
    OpenFolder top = verified.find("/");
    if (!top) {
        const int fd = ::open("/", folderFlags);
        if (fd < 0) return failed(walk, errno);
        top = std::make_shared<const Descriptor>(fd);
    }
    if (auto item = untrustedFolder(top->get(), "/")) return untrusted(walk, *item);
    enter(walk, std::move(top), "/", verified);

    std::error_code noWorkingFolder;
    const fs::path absolute = fs::absolute(path, noWorkingFolder);
    if (noWorkingFolder) return failed(walk, noWorkingFolder.value());
    std::deque<std::string> way = partsOf(absolute);
    for (int detours = 0; !way.empty();) {
        const std::string part = way.front();
        const int deepest = walk.folders.back()->get();
        if (part == "." || part == "..") {
            if (part == ".." && walk.folders.size() > 1) {
                walk.folders.pop_back();
                walk.real = walk.real.parent_path();
            }
            way.pop_front();
            continue;
        }
        const fs::path item = walk.real / part;
        struct stat info {};
        const bool found = ::fstatat(deepest, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
        if (!found && errno != ENOENT) return failed(walk, errno);
        if (way.size() == 1 && lastName != LastName::folder &&
            !(found && S_ISLNK(info.st_mode) && lastName == LastName::linkFollowed)) {
            walk.lastName = part;
            return walk;
        }
        // Each detour (a link, a folder swapped or made meanwhile) counts; there is an end.
        if (!found) {
            if (!create) return failed(walk, ENOENT);
            if (++detours > mostLinksOnTheWay) return failed(walk, ELOOP);
            if (beforeCreating) beforeCreating(item);
            // Made or not, what is there now is checked as if it had always been. Writable by
            // root alone whatever the umask, so that root's own new folder passes that check.
            if (::mkdirat(deepest, part.c_str(), 0755) != 0 && errno != EEXIST)
                return failed(walk, errno);
            continue;
        }
        if (info.st_uid != 0) return untrusted(walk, Untrusted{item, info.st_uid, false});
        if (S_ISLNK(info.st_mode)) {
            if (++detours > mostLinksOnTheWay) return failed(walk, ELOOP);
            char target[PATH_MAX];
            const ssize_t length = ::readlinkat(deepest, part.c_str(), target, sizeof target);
            if (length < 0) return failed(walk, errno);
            const fs::path next(std::string(target, static_cast<size_t>(length)));
            way.pop_front();
            if (next.is_absolute()) {
                walk.folders.erase(walk.folders.begin() + 1, walk.folders.end());
                walk.real = "/";
            }
            const auto parts = partsOf(next);
            way.insert(way.begin(), parts.begin(), parts.end());
            continue;
        }
        if (!S_ISDIR(info.st_mode)) return failed(walk, ENOTDIR);
        // The folder found there was opened before: checked again on that descriptor.
        if (const OpenFolder known = verified.find(item)) {
            struct stat opened {};
            if (::fstat(known->get(), &opened) == 0 && opened.st_dev == info.st_dev &&
                opened.st_ino == info.st_ino) {
                if (auto foreign = untrustedItem(opened, item)) return untrusted(walk, *foreign);
                enter(walk, known, item, verified);
                way.pop_front();
                continue;
            }
        }
        const int fd = ::openat(deepest, part.c_str(), folderFlags);
        if (fd < 0) {
            if ((errno == ELOOP || errno == ENOTDIR) && ++detours <= mostLinksOnTheWay) continue;
            return failed(walk, errno);
        }
        auto folder = std::make_shared<const Descriptor>(fd);
        if (auto foreign = untrustedFolder(folder->get(), item)) return untrusted(walk, *foreign);
        enter(walk, std::move(folder), item, verified);
        way.pop_front();
    }
    return walk;
}

// The failure a walk that did not get through stands for: the untrusted item as one root may
// not change, or the OS error for `path`.
Status refusal(const Walk& walk, const fs::path& path) {
    if (walk.untrusted) return Status::fromErrno(EACCES, walk.untrusted->item.string());
    return Status::fromErrno(walk.error, path.string());
}

}  // namespace

OpenFolder VerifiedFolders::find(const fs::path& real) const {
    const auto found = open_.find(real);
    return found == open_.end() ? nullptr : found->second;
}

void VerifiedFolders::keep(const fs::path& real, OpenFolder folder) {
    open_.insert_or_assign(real, std::move(folder));
}

std::optional<Untrusted> untrustedFolder(int fd, const fs::path& shown) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return Untrusted{shown, static_cast<uid_t>(-1), false};
    return untrustedItem(info, shown);
}

std::optional<Untrusted> firstUntrusted(const fs::path& place, VerifiedFolders& verified) {
    return walkTo(place, LastName::folder, false, {}, verified).untrusted;
}

Result<Reached> reachAsRoot(const fs::path& path, AtTheLink atTheLink, VerifiedFolders& verified) {
    Walk found =
        walkTo(path, atTheLink == AtTheLink::follow ? LastName::linkFollowed : LastName::stays,
               false, {}, verified);
    if (found.untrusted || found.error != 0) return refusal(found, path);
    if (found.lastName.empty()) return Status::fromErrno(EINVAL, path.string());
    Reached reached{
        .folder = std::move(found.folders.back()), .real = found.real / found.lastName, .path = {}};
    reached.path = pathThrough(*reached.folder) / found.lastName;
    return reached;
}

Result<OpenFolder> folderAsRoot(const fs::path& folder, bool create, VerifiedFolders& verified,
                                const BeforeCreating& beforeCreating) {
    Walk found = walkTo(folder, LastName::folder, create, beforeCreating, verified);
    if (found.untrusted || found.error != 0) return refusal(found, folder);
    return std::move(found.folders.back());
}

fs::path pathThrough(const Descriptor& folder) {
    return fs::path("/proc/self/fd") / std::to_string(folder.get());
}

Status describedAs(Status status, const fs::path& reached, const fs::path& shown) {
    const std::string& description = status.description();
    const std::string prefix = reached.string();
    if (status.ok() || reached == shown || !description.starts_with(prefix)) return status;
    return Status::failure(status.osError(), shown.string() + description.substr(prefix.size()));
}

}  // namespace morlune::posix
