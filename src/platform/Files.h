#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Status.h"

namespace morlune {

namespace fs = std::filesystem;

// A file for Files::replaceFiles to put in place.
struct FileToPlace {
    fs::path path;
    std::string bytes;
    fs::perms mode;
};

// An exclusive lock on a file, held until this value is destroyed.
class HeldLock {
  public:
    virtual ~HeldLock() = default;
};

// What the installer learns of the file system without changing anything, so that a wrapper may
// pass it on as it is (SystemWrapper).
class FileReads {
  public:
    virtual ~FileReads() = default;

    // True when anything, even a dangling symbolic link, is at `path`.
    virtual bool exists(const fs::path& path) = 0;
    // True when a regular file is at `path` itself; false for a link, even to one.
    virtual bool isPlainFile(const fs::path& path) = 0;
    // The permission bits of what is at `path` itself, not following a link; none when nothing
    // is there.
    virtual std::optional<fs::perms> permissionsOf(const fs::path& path) = 0;
    // True when the current user may write into `path`.
    virtual bool isWritable(const fs::path& path) = 0;
    // Whether the file at `path`, or the one a link there leads to, is one its owner protected,
    // as the error a change of it meets: EPERM when it is immutable or append-only, EACCES when
    // its mode gives the owner no write permission; success when it is not, or is no regular
    // file. Decided by the file, not by who asks, so that root honours it too. Such a file is
    // never replaced or removed: the writers and `remove` fail so for it.
    virtual Status protection(const fs::path& path) = 0;
    // What a change to the entries of the folder `folder` (the folder a link there leads to)
    // would meet, asked without changing anything: EACCES where its mode denies the current user
    // (never root), EROFS where it lies on a read-only mount, EPERM where it is immutable, or
    // append-only and the change is more than adding. Success otherwise.
    enum class EntryChange {
        adding,     // a new entry, nothing renamed or removed (a folder, a copy, a backup)
        replacing,  // an entry renamed, replaced or removed (every writer renames into place)
    };
    virtual Status mayChangeEntriesOf(const fs::path& folder, EntryChange change) = 0;
    // The file that writeFileAtomically(path) changes: `path` itself, or what its chain of links
    // leads to. The writer's temporary file is made in its folder.
    virtual fs::path writtenThrough(const fs::path& path) = 0;
    // Names (not paths) of the entries of a folder, in no set order.
    virtual Result<std::vector<std::string>> list(const fs::path& folder) = 0;
    // Every item below `folder`, hidden ones and bundle contents included, parents before
    // children; symbolic links to folders are not followed. Unreadable parts are left out.
    virtual std::vector<fs::path> walk(const fs::path& folder) = 0;
    // The whole content of a regular file, or of one a link leads to. Fails with ENOENT when
    // nothing is there, EISDIR for a folder, EINVAL for anything else that is not a regular file
    // (a pipe, a device) and EFBIG beyond `largestReadableFile`; never blocks on such a file.
    virtual Result<std::string> readFile(const fs::path& path) = 0;
    static constexpr std::uintmax_t largestReadableFile = 16 << 20;
};

// Every call that writes to the disk, flushes and the lock file included: a wrapper that stands
// between the installer and the disk (the dry run, the change log) decides each one, since
// SystemWrapper passes none of them on. Run by root, a change is made only in a tree that root
// alone controls: one that leads through a folder of another user's, or one others may write into
// without the sticky bit, fails with EACCES and nothing is changed.
class FileChanges {
  public:
    virtual ~FileChanges() = default;

    // Creates `path` and any missing parents; an existing folder is success.
    virtual Status makeFolder(const fs::path& path) = 0;
    // Copies a file or a whole tree. Symbolic links stay links; modes and extended attributes
    // are kept. Fails when something is at `to` already; a failed copy leaves nothing at `to`.
    virtual Status copy(const fs::path& from, const fs::path& to) = 0;
    // Renames `from` to `to`. Fails when something is at `to` already. Durable once it returns:
    // the folders involved are flushed, as after every rename below.
    virtual Status move(const fs::path& from, const fs::path& to) = 0;
    // Swaps the two entries in one step, so that neither name is ever missing. Fails with
    // ENOTSUP where the file system cannot swap; the caller then has to do without.
    virtual Status exchange(const fs::path& first, const fs::path& second) = 0;
    // Removes the file or whole tree at `path`, which lies below the folder `within`, and never
    // leaves `within` through a link: `within` is taken as named (root reaches it as every place
    // it changes), every folder below it is opened from its parent without following a link, and a
    // link on the way is followed only where it leads back inside `within` (a dotfiles folder kept
    // in the home). A link at `path` or inside the tree is removed itself. Fails with ENOENT when
    // nothing is there, with EXDEV when the way leads out, and, leaving it, as `protection` tells
    // for a plain file its owner protected.
    virtual Status remove(const fs::path& path, const fs::path& within) = 0;
    // Sets the permission bits of `path`.
    virtual Status setMode(const fs::path& path, fs::perms mode) = 0;
    // Replaces the content of `path` as a whole: written to a temporary file beside it, flushed
    // and renamed over it, so a reader sees the old content or the new, never a part. An existing
    // file keeps its permission bits; when `path` is a symbolic link, the file it points to is
    // replaced and the link stays. A failure leaves the old file as it was and no temporary file.
    virtual Status writeFileAtomically(const fs::path& path, const std::string& bytes) = 0;
    // Puts each of `files` at its path, in order: written beside and renamed over whatever is
    // there (a link is replaced, not followed), so that a path is never missing, not even for a
    // moment. One flush serves them all: every file is written, then all are flushed, then each
    // is renamed into place. Stops at the first that fails, leaving those before it in place, the
    // rest as they were and no temporary file.
    virtual Status replaceFiles(const std::vector<FileToPlace>& files) = 0;
    // Puts one file holding `bytes` with permission bits `mode` at `path`, as replaceFiles does.
    Status replaceFile(const fs::path& path, const std::string& bytes, fs::perms mode) {
        return replaceFiles({{.path = path, .bytes = bytes, .mode = mode}});
    }
    // Creates `path` holding `bytes`, readable by its owner only from its first byte, flushed to
    // disk. Never replaces anything: fails with EEXIST when anything, even a dangling link, is at
    // `path`, and then leaves no temporary file.
    virtual Status writeNewFile(const fs::path& path, const std::string& bytes) = 0;
    // Removes from `folder` the temporary files that the three writers above leave behind when
    // the process is killed mid-write, if they were last changed before `olderThan`. Nothing else
    // is touched; failures are ignored.
    virtual void removeLeftoverTemporaries(const fs::path& folder,
                                           std::chrono::system_clock::time_point olderThan) = 0;
    // Flushes to disk, each once, the folders that renames made through it changed since
    // the last call. A file's bytes are on disk before it is renamed into place; until its
    // folder is flushed too, a power cut may bring back the old file, whole. Called before
    // anything that relies on a rename having landed (a record written ahead of what it names)
    // and at the end of each step, so that a run flushes a folder once rather than once a file.
    virtual void makeDurable() = 0;
    // Takes the exclusive lock that `path` stands for, creating the file when missing, without
    // waiting. Fails with EWOULDBLOCK while another process holds it, and with EEXIST, leaving it
    // alone, when what is at `path` is not a lock file (a link, a pipe, a file with content).
    // The file is removed again when the lock is given up, and a process that locked a file
    // removed meanwhile takes the new one instead, so two holders never run at once.
    virtual Result<std::unique_ptr<HeldLock>> tryLockExclusively(const fs::path& path) = 0;
    // Removes the extended attribute `name` from `path` itself, not following a link. Never
    // fails: an attribute that is not there, or a file system without them, is no error.
    virtual void removeAttribute(const fs::path& path, const std::string& name) = 0;
};

// The file system as the installer reaches it: what it reads and what it changes. Failures are
// values that carry the OS text and the path.
class Files : public FileReads, public FileChanges {};

}  // namespace morlune
