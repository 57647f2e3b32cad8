#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Status.h"

namespace morlune {

namespace fs = std::filesystem;

using Environment = std::map<std::string, std::string>;

// An open hold on one process (a pidfd): a signal sent or a wait made through it concerns that
// process only, never another that is given its id after it exits. Closed with its last holder.
class ProcessHandle {
  public:
    explicit ProcessHandle(int descriptor) : descriptor_(descriptor) {}
    ~ProcessHandle();
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;
    int descriptor() const { return descriptor_; }

  private:
    int descriptor_;
};

// A process of the current user and the program it runs.
struct RunningProgram {
    pid_t pid = 0;
    fs::path executable;
    // None where the kernel offers no process handles; the pid alone is used then.
    std::shared_ptr<const ProcessHandle> handle;
};

// Which programs a listing of processes is after, by their executable's path.
using ProgramFilter = std::function<bool(const fs::path& executable)>;

// What became of running a tool.
struct ToolRun {
    bool started = false;  // false: the tool could not be started at all
    int exitStatus = -1;   // the exit code; -1 when it did not exit normally
    std::string output;    // standard output, when it was captured
};

// A file for System::replaceFiles to put in place.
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

// Everything the engine asks of the machine. Abstract so that tests can point the fixed system
// locations into a temporary folder and record the runs of tools that Linux lacks; the real
// implementation is `PosixSystem` (posix/), which the process entry builds once and hands down.
// Failures are values that carry the OS text and the path.
// Implementations are used from one thread at a time.
class System {
  public:
    virtual ~System() = default;

    // --- Files ---------------------------------------------------------------------------
    // True when anything, even a dangling symbolic link, is at `path`.
    virtual bool exists(const fs::path& path) = 0;
    // True when a regular file is at `path` itself; false for a link, even to one.
    virtual bool isPlainFile(const fs::path& path) = 0;
    // The permission bits of what is at `path` itself, not following a link; none when nothing
    // is there.
    virtual std::optional<fs::perms> permissionsOf(const fs::path& path) = 0;
    // True when the current user may write into `path`.
    virtual bool isWritable(const fs::path& path) = 0;
    // True when the file at `path`, or the one a link there leads to, is one its owner protected:
    // its mode gives the owner no write permission, or it is immutable. Decided by the file, not
    // by who asks, so that root honours it too. Such a file is never replaced or removed: the
    // writers and `remove` fail with EACCES for it.
    virtual bool isProtected(const fs::path& path) = 0;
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
    // leaves `within` through a link: `within` is taken as named, every folder below it is opened
    // from its parent without following a link, and a link on the way is followed only where it
    // leads back inside `within` (a dotfiles folder kept in the home). A link at `path` or inside
    // the tree is removed itself. Fails with ENOENT when nothing is there, with EXDEV when the way
    // leads out, and with EACCES, leaving it, for a plain file its owner protected (isProtected).
    virtual Status remove(const fs::path& path, const fs::path& within) = 0;
    // Names (not paths) of the entries of a folder, in no set order.
    virtual Result<std::vector<std::string>> list(const fs::path& folder) = 0;
    // Sets the permission bits of `path`.
    virtual Status setMode(const fs::path& path, fs::perms mode) = 0;
    // Every item below `folder`, hidden ones and bundle contents included, parents before
    // children; symbolic links to folders are not followed. Unreadable parts are left out.
    virtual std::vector<fs::path> walk(const fs::path& folder) = 0;
    // The whole content of a regular file, or of one a link leads to. Fails with ENOENT when
    // nothing is there, EISDIR for a folder, EINVAL for anything else that is not a regular file
    // (a pipe, a device) and EFBIG beyond `largestReadableFile`; never blocks on such a file.
    virtual Result<std::string> readFile(const fs::path& path) = 0;
    static constexpr std::uintmax_t largestReadableFile = 16 << 20;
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
    // Flushes to disk, each once, the folders that renames through this System changed since
    // the last call. A file's bytes are on disk before it is renamed into place; until its
    // folder is flushed too, a power cut may bring back the old file, whole. Called before
    // anything that relies on a rename having landed (a record written ahead of what it names)
    // and at the end of each step, so that a run flushes a folder once rather than once a file.
    virtual void makeDurable() = 0;
    // Takes the exclusive lock that `path` stands for, creating the file when missing, without
    // waiting. Fails with EWOULDBLOCK while another process holds it, and with EEXIST, leaving it
    // alone, when what is at `path` is not a lock file (a link, a pipe, a file with content).
    // The file is removed again when the lock is given up, and a process that locked a file
    // removed meanwhile takes the new one instead, so two holders never run at once. Made by
    // root in a folder of another user, it belongs to that user.
    virtual Result<std::unique_ptr<HeldLock>> tryLockExclusively(const fs::path& path) = 0;
    // Removes the extended attribute `name` from `path` itself, not following a link. Never
    // fails: an attribute that is not there, or a file system without them, is no error.
    virtual void removeAttribute(const fs::path& path, const std::string& name) = 0;

    // --- The installer itself ---------------------------------------------------------------
    // The installer's own resources folder, where its payload lies; none when it cannot be found.
    virtual std::optional<fs::path> resourcesFolder() = 0;

    // --- Processes -----------------------------------------------------------------------
    // Runs `tool` with `arguments`, a query that only reads (a signature shown, say), and waits
    // for it to exit. Standard output is captured, standard error discarded. Changes nothing.
    virtual ToolRun askTool(const fs::path& tool, const std::vector<std::string>& arguments) = 0;
    // Runs `tool` with `arguments`, an action that changes something, and waits for it to exit.
    // Its output is discarded.
    virtual ToolRun runTool(const fs::path& tool, const std::vector<std::string>& arguments) = 0;
    // The current user's processes whose program `wanted` accepts, each held (see ProcessHandle)
    // and recognised again once held, so that no hold is on a process that took over the id.
    virtual std::vector<RunningProgram> runningPrograms(const ProgramFilter& wanted) = 0;
    // The id of the process that started this one, as it stands now: once that process has
    // exited, another (init, a subreaper) has taken its place. So a hold taken on this id before
    // the call is on the starter itself when the call still names it.
    virtual pid_t parentProcess() = 0;
    // Asks the process to quit (SIGTERM). Through its handle when it has one, so that a process
    // that took over the id of one that has gone is left alone.
    virtual void terminate(const RunningProgram& process) = 0;
    // Makes the process quit (SIGKILL), through its handle as `terminate` does.
    virtual void forceTerminate(const RunningProgram& process) = 0;
    // True when the process is gone or has exited and awaits its parent.
    virtual bool isTerminated(const RunningProgram& process) = 0;
    // Returns as soon as one of the processes has exited (true), or after `atMost` when none has
    // (false). Without handles it cannot see an exit and simply sleeps `atMost`.
    virtual bool waitForExit(const std::vector<RunningProgram>& processes,
                             std::chrono::milliseconds atMost) = 0;
    // Starts `program`, detached in a session of its own, and does not wait for it. It gets this
    // process's environment with `overrides` set over it; this process's own stays as it is.
    // Fails when it cannot be started.
    virtual Status launch(const fs::path& program, const Environment& overrides) = 0;

    // --- The user and the world ----------------------------------------------------------
    // The user's real home folder.
    virtual fs::path home() = 0;
    // The process environment as it is now.
    virtual Environment environment() = 0;
    // Wall-clock time, for dated names.
    virtual std::chrono::system_clock::time_point now() = 0;
    // A clock that never jumps, for measuring waits, and sleeping on it.
    virtual std::chrono::steady_clock::time_point steadyNow() = 0;
    virtual void sleepFor(std::chrono::milliseconds duration) = 0;

    // --- Fixed system locations ----------------------------------------------------------
    virtual fs::path systemApplications() = 0;  // "/Applications"
    virtual fs::path codesignTool() = 0;        // "/usr/bin/codesign"
    virtual fs::path tccutilTool() = 0;         // "/usr/bin/tccutil"
};

}  // namespace morlune
