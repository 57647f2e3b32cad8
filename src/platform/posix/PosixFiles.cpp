#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

#include "contract/Descriptor.h"
#include "platform/HiddenBeside.h"
#include "platform/posix/FileContents.h"
#include "platform/posix/FlushTogether.h"
#include "platform/posix/PosixSystem.h"
#include "platform/posix/RemovalBelow.h"

namespace morlune {

namespace {

Status lastError(const fs::path& path) {
    return Status::fromErrno(errno, path.string());
}

Status fromErrorCode(const std::error_code& error, const fs::path& path) {
    return Status::fromErrno(error.value(), path.string());
}

// Copies the extended attributes of `from` onto `to`, neither followed if a link. A file system
// that keeps no attributes is not an error.
Status copyAttributes(const fs::path& from, const fs::path& to) {
    const ssize_t size = ::llistxattr(from.c_str(), nullptr, 0);
    if (size <= 0) return Status::success();
    std::string names(static_cast<size_t>(size), '\0');
    const ssize_t got = ::llistxattr(from.c_str(), names.data(), names.size());
    if (got < 0) return Status::success();
    names.resize(static_cast<size_t>(got));
    for (size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1) {
        const char* name = names.c_str() + at;
        const ssize_t length = ::lgetxattr(from.c_str(), name, nullptr, 0);
        if (length < 0) continue;
        std::string value(static_cast<size_t>(length), '\0');
        const ssize_t read = ::lgetxattr(from.c_str(), name, value.data(), value.size());
        if (read < 0) continue;
        if (::lsetxattr(to.c_str(), name, value.data(), static_cast<size_t>(read), 0) != 0 &&
            errno != ENOTSUP && errno != EPERM)
            return lastError(to);
    }
    return Status::success();
}

Status copyFile(const fs::path& from, const fs::path& to, const struct stat& info) {
    Descriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.valid()) return lastError(from);
    Descriptor out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!out.valid()) return lastError(to);
    if (Status copied = copyContents(in.get(), from, out.get(), to, info.st_size); !copied.ok())
        return copied;
    if (::fchmod(out.get(), info.st_mode & 07777) != 0) return lastError(to);
    if (!out.close()) return lastError(to);
    return copyAttributes(from, to);
}

Status copyItem(const fs::path& from, const fs::path& to) {
    struct stat info {};
    if (::lstat(from.c_str(), &info) != 0) return lastError(from);
    if (S_ISLNK(info.st_mode)) {
        std::error_code error;
        const fs::path target = fs::read_symlink(from, error);
        if (error) return fromErrorCode(error, from);
        if (::symlink(target.c_str(), to.c_str()) != 0) return lastError(to);
        return copyAttributes(from, to);
    }
    if (S_ISREG(info.st_mode)) return copyFile(from, to, info);
    if (!S_ISDIR(info.st_mode)) return Status::fromErrno(ENOTSUP, from.string());

    if (::mkdir(to.c_str(), 0700) != 0) return lastError(to);
    std::error_code error;
    for (fs::directory_iterator entry(from, error), end; !error && entry != end;
         entry.increment(error)) {
        if (Status copied = copyItem(entry->path(), to / entry->path().filename()); !copied.ok())
            return copied;
    }
    if (error) return fromErrorCode(error, from);
    if (Status attributes = copyAttributes(from, to); !attributes.ok()) return attributes;
    if (::chmod(to.c_str(), info.st_mode & 07777) != 0) return lastError(to);
    return Status::success();
}

// The file that writing to `path` changes: `path` itself, or what its chain of links names.
fs::path linkTarget(fs::path path) {
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
        const fs::path next = fs::read_symlink(path, error);
        if (error) return path;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

// The six characters mkstemp puts after temporaryMark. A run killed mid-write leaves one file
// of that shape behind, and only one.
constexpr size_t temporarySuffixLength = 6;

bool isTemporaryName(const std::string& name) {
    const size_t mark = name.rfind(temporaryMark);
    return name.size() > 1 && name[0] == '.' && mark != std::string::npos && mark > 1 &&
           name.size() == mark + temporaryMark.size() + temporarySuffixLength;
}

// A file written under a temporary name beside the one it is to become, private until its mode
// is set, its bytes on their way to the disk. Removed again unless renamed into place.
class TemporaryFile {
  public:
    // `bytes` in a fresh file beside `target`; `owner` keeps a rewritten file's owner when root
    // writes it. Writing back starts at once, so that flushing several files later takes one
    // commit of the file system's journal rather than one each.
    static Result<std::unique_ptr<TemporaryFile>> write(const fs::path& target,
                                                        const std::string& bytes, mode_t mode,
                                                        const struct stat* owner = nullptr) {
        std::string path = hiddenBeside(target, std::string(temporaryMark) + "XXXXXX").string();
        const int fd = ::mkstemp(path.data());
        if (fd < 0) return lastError(target);
        auto file = std::unique_ptr<TemporaryFile>(new TemporaryFile(std::move(path), fd));
        const int out = file->file_.get();
        if (Status written = writeAll(out, bytes.data(), bytes.size(), target); !written.ok())
            return Status::fromErrno(written.osError(), target.string());
        if (::fchmod(out, mode) != 0) return lastError(target);
        if (owner && ::fchown(out, owner->st_uid, owner->st_gid) != 0) {
            // The file stays root's; a failure here changes nothing else.
        }
        (void)::sync_file_range(out, 0, 0, SYNC_FILE_RANGE_WRITE);
        return file;
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }

    const std::string& path() const { return path_; }
    int descriptor() const { return file_.get(); }
    // Its bytes on the disk, failing as for `reported`.
    Status flush(const fs::path& reported) {
        if (::fdatasync(file_.get()) != 0) return Status::fromErrno(errno, reported.string());
        return close(reported);
    }
    // Closed once flushed elsewhere, failing as for `reported`.
    Status close(const fs::path& reported) {
        if (!file_.close()) return Status::fromErrno(errno, reported.string());
        return Status::success();
    }
    // Renamed over `target`, and no longer removed; failing as for `reported`.
    Status renameOver(const fs::path& target, const fs::path& reported) {
        if (::rename(path_.c_str(), target.c_str()) != 0)
            return Status::fromErrno(errno, reported.string());
        path_.clear();
        return Status::success();
    }

  private:
    TemporaryFile(std::string path, int fd) : path_(std::move(path)), file_(fd) {}

    std::string path_;
    Descriptor file_;
};

// How the file at `path`, or the one a link there leads to, is protected by its owner, as the
// error a change of it meets: EPERM when it is immutable (or append-only), EACCES when its mode
// denies its owner writing; 0 when it is not, or is no regular file.
int protectionOf(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    int flags = 0;
    if (file.valid() && ::ioctl(file.get(), FS_IOC_GETFLAGS, &flags) == 0 &&
        (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0)
        return EPERM;
    return (info.st_mode & S_IWUSR) == 0 ? EACCES : 0;
}

mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("Umask:"))
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    return 022;
}

}  // namespace

bool PosixSystem::exists(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool PosixSystem::isPlainFile(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<fs::perms> PosixSystem::permissionsOf(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    return static_cast<fs::perms>(info.st_mode & 07777);
}

bool PosixSystem::isWritable(const fs::path& path) {
    return ::access(path.c_str(), W_OK) == 0;
}

Status PosixSystem::protection(const fs::path& path) {
    const int refusal = protectionOf(path);
    return refusal ? Status::fromErrno(refusal, path.string()) : Status::success();
}

Status PosixSystem::mayChangeEntriesOf(const fs::path& folder, EntryChange change) {
    struct statvfs mount {};
    if (::statvfs(folder.c_str(), &mount) == 0 && (mount.f_flag & ST_RDONLY) != 0)
        return Status::fromErrno(EROFS, folder.string());
    // The flags stop root as well; its mode does not.
    Descriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC));
    int flags = 0;
    if (opened.valid() && ::ioctl(opened.get(), FS_IOC_GETFLAGS, &flags) == 0) {
        const int stopping =
            FS_IMMUTABLE_FL | (change == EntryChange::replacing ? FS_APPEND_FL : 0);
        if ((flags & stopping) != 0) return Status::fromErrno(EPERM, folder.string());
    }
    if (!asRoot() && ::access(folder.c_str(), W_OK | X_OK) != 0 && errno == EACCES)
        return Status::fromErrno(EACCES, folder.string());
    return Status::success();
}

fs::path PosixSystem::writtenThrough(const fs::path& path) {
    return linkTarget(path);
}

Result<posix::Reached> PosixSystem::reach(const fs::path& path, posix::AtTheLink atTheLink) {
    if (asRoot()) return posix::reachAsRoot(path, atTheLink, verified_);
    const fs::path real = atTheLink == posix::AtTheLink::follow ? linkTarget(path) : path;
    return posix::Reached{.folder = nullptr, .real = real, .path = real};
}

Status PosixSystem::makeFolder(const fs::path& path) {
    if (asRoot()) return posix::folderAsRoot(path, true, verified_, beforeCreatingFolder).status();
    std::error_code error;
    fs::create_directories(path, error);
    if (error) return fromErrorCode(error, path);
    if (!fs::is_directory(path, error)) return Status::fromErrno(ENOTDIR, path.string());
    return Status::success();
}

Status PosixSystem::copy(const fs::path& from, const fs::path& to) {
    const auto place = reach(to, posix::AtTheLink::stay);
    if (!place.ok()) return place.status();
    const fs::path& at = place.value().path;
    if (exists(at)) return Status::fromErrno(EEXIST, to.string());
    Status copied = copyItem(from, at);
    if (!copied.ok()) {
        // Whatever is at `to` now is our own half-made copy.
        (void)posix::removeBelow(at.parent_path(), at);
    }
    return posix::describedAs(std::move(copied), at, to);
}

Status PosixSystem::move(const fs::path& from, const fs::path& to) {
    const auto source = reach(from, posix::AtTheLink::stay);
    if (!source.ok()) return source.status();
    const auto target = reach(to, posix::AtTheLink::stay);
    if (!target.ok()) return target.status();
    if (exists(target.value().path)) return Status::fromErrno(EEXIST, to.string());
    if (::rename(source.value().path.c_str(), target.value().path.c_str()) != 0)
        return lastError(from);
    renamedIn(target.value().real);
    renamedIn(source.value().real);
    return Status::success();
}

Status PosixSystem::exchange(const fs::path& first, const fs::path& second) {
    const auto one = reach(first, posix::AtTheLink::stay);
    if (!one.ok()) return one.status();
    const auto other = reach(second, posix::AtTheLink::stay);
    if (!other.ok()) return other.status();
    if (::renameat2(AT_FDCWD, one.value().path.c_str(), AT_FDCWD, other.value().path.c_str(),
                    RENAME_EXCHANGE) != 0) {
        // Older kernels and some file systems (FAT, many network ones) cannot swap.
        if (errno == EINVAL || errno == ENOSYS) return Status::fromErrno(ENOTSUP, first.string());
        return lastError(first);
    }
    renamedIn(other.value().real);
    renamedIn(one.value().real);
    return Status::success();
}

Status PosixSystem::remove(const fs::path& path, const fs::path& within) {
    if (isPlainFile(path))
        if (const int protection = protectionOf(path))
            return Status::fromErrno(protection, path.string());
    if (!asRoot()) return posix::removeBelow(within, path);
    const auto top = posix::folderAsRoot(within, false, verified_);
    if (!top.ok()) return top.status();
    return posix::removeBelow(within, path, top.value().get());
}

Result<std::vector<std::string>> PosixSystem::list(const fs::path& folder) {
    DIR* directory = ::opendir(folder.c_str());
    if (!directory) return lastError(folder);
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(directory);
    return names;
}

Status PosixSystem::setMode(const fs::path& path, fs::perms mode) {
    const auto place = reach(path, posix::AtTheLink::follow);
    if (!place.ok()) return place.status();
    if (::chmod(place.value().path.c_str(), static_cast<mode_t>(mode)) != 0) return lastError(path);
    return Status::success();
}

std::vector<fs::path> PosixSystem::walk(const fs::path& folder) {
    std::vector<fs::path> items;
    std::error_code error;
    fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied,
                                           error);
    for (const fs::recursive_directory_iterator end; !error && entry != end; entry.increment(error))
        items.push_back(entry->path());
    return items;
}

Result<std::string> PosixSystem::readFile(const fs::path& path) {
    // Not blocking keeps a named pipe from holding the installer up before it is recognised.
    Descriptor in(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!in.valid()) return lastError(path);
    struct stat info {};
    if (::fstat(in.get(), &info) != 0) return lastError(path);
    if (S_ISDIR(info.st_mode)) return Status::fromErrno(EISDIR, path.string());
    if (!S_ISREG(info.st_mode))
        return Status::failure(EINVAL, path.string() + ": not a regular file");
    const auto tooLarge = [&] {
        return Status::failure(EFBIG, path.string() + ": larger than 16 MiB");
    };
    if (static_cast<std::uintmax_t>(info.st_size) > largestReadableFile) return tooLarge();
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(in.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return lastError(path);
        }
        if (got == 0) return bytes;
        bytes.append(buffer, static_cast<size_t>(got));
        // The file may grow while it is read.
        if (bytes.size() > largestReadableFile) return tooLarge();
    }
}

Status PosixSystem::writeFileAtomically(const fs::path& path, const std::string& bytes) {
    const auto place = reach(path, posix::AtTheLink::follow);
    if (!place.ok()) return place.status();
    const fs::path& target = place.value().path;
    struct stat existing {};
    const bool replacing = ::stat(target.c_str(), &existing) == 0;
    if (replacing && S_ISDIR(existing.st_mode)) return Status::fromErrno(EISDIR, path.string());
    // The rename would replace it whatever its mode says: the mode is the owner's word.
    if (const int protection = replacing ? protectionOf(target) : 0)
        return Status::fromErrno(protection, path.string());
    const mode_t mode = replacing ? (existing.st_mode & 07777) : (0666 & ~currentUmask());
    const auto temporary =
        TemporaryFile::write(target, bytes, mode, replacing ? &existing : nullptr);
    if (!temporary.ok()) return Status::fromErrno(temporary.status().osError(), path.string());
    Status placed = temporary.value()->flush(path);
    if (placed.ok()) placed = temporary.value()->renameOver(target, path);
    if (placed.ok()) renamedIn(place.value().real);
    return placed;
}

Status PosixSystem::replaceFiles(const std::vector<FileToPlace>& files) {
    // Held until the end: the temporary files below are named through these folders.
    std::vector<posix::Reached> places;
    for (const auto& file : files) {
        auto place = reach(file.path, posix::AtTheLink::stay);
        if (!place.ok()) return place.status();
        const fs::path& at = place.value().path;
        struct stat existing {};
        if (::lstat(at.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode))
            return Status::fromErrno(EISDIR, file.path.string());
        if (isPlainFile(at))
            if (const int protection = protectionOf(at))
                return Status::fromErrno(protection, file.path.string());
        places.push_back(std::move(place.value()));
    }
    // All written, then all flushed, then each renamed: a kill or a power cut at any moment
    // leaves each file old or new, and those before a failure in place.
    std::vector<std::unique_ptr<TemporaryFile>> written;
    for (size_t i = 0; i < files.size(); ++i) {
        auto temporary = TemporaryFile::write(places[i].path, files[i].bytes,
                                              static_cast<mode_t>(files[i].mode));
        if (!temporary.ok())
            return Status::fromErrno(temporary.status().osError(), files[i].path.string());
        written.push_back(std::move(temporary.value()));
    }
    std::vector<int> descriptors;
    for (const auto& temporary : written) descriptors.push_back(temporary->descriptor());
    const auto flushErrors = posix::flushTogether(descriptors, posix::Flush::data);
    for (size_t i = 0; i < files.size(); ++i) {
        if (flushErrors[i] != 0) return Status::fromErrno(flushErrors[i], files[i].path.string());
        if (Status closed = written[i]->close(files[i].path); !closed.ok()) return closed;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (Status renamed = written[i]->renameOver(places[i].path, files[i].path); !renamed.ok())
            return renamed;
        renamedIn(places[i].real);
    }
    return Status::success();
}

Status PosixSystem::writeNewFile(const fs::path& path, const std::string& bytes) {
    const auto place = reach(path, posix::AtTheLink::stay);
    if (!place.ok()) return place.status();
    const fs::path& at = place.value().path;
    // mkstemp makes the file 0600, so it is private before a byte is in it; link() then puts it
    // in place only where nothing is, a dangling link included.
    const auto temporary = TemporaryFile::write(at, bytes, 0600);
    if (!temporary.ok()) return Status::fromErrno(temporary.status().osError(), path.string());
    if (Status flushed = temporary.value()->flush(path); !flushed.ok()) return flushed;
    if (::link(temporary.value()->path().c_str(), at.c_str()) != 0) return lastError(path);
    // A backup holds the user's data: on disk before the file it keeps is rewritten.
    renamedIn(place.value().real);
    makeDurable();
    return Status::success();
}

void PosixSystem::renamedIn(const fs::path& path) {
    const std::lock_guard lock(flushing_);
    unflushedFolders_.insert(path.parent_path().empty() ? fs::path(".") : path.parent_path());
}

// A rename is on disk only once the folder holding the name is: until then, a power cut can
// bring back the old name.
void PosixSystem::makeDurable() {
    std::set<fs::path> folders;
    {
        const std::lock_guard lock(flushing_);
        folders.swap(unflushedFolders_);
    }
    std::vector<Descriptor> opened;
    std::vector<int> descriptors;
    for (const auto& folder : folders) {
        Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!directory.valid()) continue;
        descriptors.push_back(directory.get());
        opened.push_back(std::move(directory));
    }
    (void)posix::flushTogether(descriptors, posix::Flush::everything);
}

void PosixSystem::removeLeftoverTemporaries(const fs::path& folder,
                                            std::chrono::system_clock::time_point olderThan) {
    // As root, the folder itself is verified too: root removes what is in it.
    auto verified = asRoot() ? posix::folderAsRoot(folder, false, verified_)
                             : Result<posix::OpenFolder>(posix::OpenFolder{});
    if (!verified.ok()) return;
    const fs::path at = asRoot() ? posix::pathThrough(*verified.value()) : folder;
    const auto names = list(at);
    if (!names.ok()) return;
    // To the nanosecond: a run killed a moment ago, within the same second, left its file too.
    const auto before = olderThan.time_since_epoch();
    for (const auto& name : names.value()) {
        if (!isTemporaryName(name)) continue;
        const fs::path item = at / name;
        struct stat info {};
        if (::lstat(item.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        const auto changed = std::chrono::seconds(info.st_mtim.tv_sec) +
                             std::chrono::nanoseconds(info.st_mtim.tv_nsec);
        if (changed < before) (void)::unlink(item.c_str());
    }
}

void PosixSystem::removeAttribute(const fs::path& path, const std::string& name) {
    const auto place = reach(path, posix::AtTheLink::stay);
    if (place.ok()) (void)::lremovexattr(place.value().path.c_str(), name.c_str());
}

}  // namespace morlune
