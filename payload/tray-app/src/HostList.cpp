/*
 * Reads the hosts file and adds machines to it. `hostsIn` and `addHost` both judge a host through
 * `hostLine` and `faultIn`, so that a line added is one the reader takes. `addHost` reads the
 * whole file, appends a line and replaces the file by a rename. The file helpers leave their
 * reason in `errno`, which `failure` must read before another call changes it.
 */
#include "HostList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "contract/DesktopEntry.h"
#include "contract/Home.h"
#include "contract/Utf8.h"
#include "contract/WholeWrite.h"

namespace morlune::tray_app {

namespace {

// The newline is left out: `hostsIn` splits at it, and within or after a typed host it is a
// `character` fault. With "\r" here, lines ending in "\r\n" read like others.
constexpr std::string_view blanks = " \t\r\v\f";

std::string_view trimmed(std::string_view text) {
    const size_t start = text.find_first_not_of(blanks);
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(blanks) - start + 1);
}

}  // namespace

// The first fault found is the one told: "-a b" is an `option`, although it holds a blank too.
std::optional<HostFault> faultIn(std::string_view host) {
    host = trimmed(host);
    if (host.empty()) return HostFault::empty;
    if (host.front() == '-') return HostFault::option;
    if (host.front() == '#') return HostFault::comment;
    const bool plain = std::none_of(host.begin(), host.end(), [](char c) {
        // Where `char` is signed, bytes from 0x80 up would be negative and count as control
        // characters; they must get through to the UTF-8 check.
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F || c == '/';
    });
    if (!plain || !utf8::isWellFormed(host)) return HostFault::character;
    if (host.size() > 255) return HostFault::tooLong;
    return std::nullopt;
}

std::optional<std::string> hostLine(std::string_view host) {
    if (faultIn(host)) return std::nullopt;
    host = trimmed(host);
    return std::string(host);
}

// Skipped lines and repeats do not count towards `mostHosts`: "a", "#b", "a", "c" on four lines
// give "a" and "c".
std::vector<std::string> hostsIn(std::string_view text) {
    std::vector<std::string> hosts;
    while (!text.empty() && hosts.size() < mostHosts) {
        const size_t end = text.find('\n');
        const auto host = hostLine(text.substr(0, end));
        if (host && std::find(hosts.begin(), hosts.end(), *host) == hosts.end())
            hosts.push_back(*host);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return hosts;
}

namespace {

// The largest hosts file the app rewrites: far beyond any list of machines a person keeps.
constexpr size_t largestFile = 1024 * 1024;

// The whole of the file at `path` into `text`; a missing file is empty. False, with errno, when
// it cannot be read or is no regular file.
bool readWhole(const std::filesystem::path& path, std::string& text, mode_t& mode) {
    // With O_NONBLOCK, opening a pipe does not wait for a writer; the `fstat` check below then
    // turns it away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // A missing file leaves `mode` as the caller set it, so a new hosts file gets the 0644 of
    // `addHost`.
    if (fd < 0) return errno == ENOENT;
    struct stat info {};
    const int problem = ::fstat(fd, &info) != 0                           ? errno
                        : !S_ISREG(info.st_mode)                          ? EINVAL
                        : static_cast<size_t>(info.st_size) > largestFile ? EFBIG
                                                                          : 0;
    if (problem != 0) {
        ::close(fd);
        // Set only after `close`, which may change `errno` itself.
        errno = problem;
        return false;
    }
    mode = info.st_mode & 07777;
    char buffer[64 * 1024];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (got < 0 && errno == EINTR) continue;
        // The size is checked again while reading, since the file may have grown after `fstat`.
        if (got < 0 || text.size() + static_cast<size_t>(got) > largestFile) {
            if (got >= 0) errno = EFBIG;
            ::close(fd);
            return false;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return true;
}

// `text` in place of the file at `path`, through a new file beside it renamed over it.
bool replaceWith(const std::filesystem::path& path, std::string_view text, mode_t mode) {
    // Beside the target, because `rename` does not work across filesystems.
    std::string temporary = (path.parent_path() / ".hosts.XXXXXX").string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // `mkostemp` makes the file with mode 0600, so the old mode has to be set. `fsync` comes
    // before the rename, so that the name does not pass to contents not yet on disk.
    const bool written = writeWhole(fd, text) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    const int saved = errno;
    // `close` stands first in the condition, so the descriptor is closed whatever became of the
    // write.
    if (::close(fd) == 0 && written && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
    errno = written ? errno : saved;
    ::unlink(temporary.c_str());
    return false;
}

HostAdded failure(const std::filesystem::path& path, std::string* error) {
    if (error) *error = path.string() + ": " + std::strerror(errno);
    return HostAdded::failed;
}

}  // namespace

HostAdded addHost(const std::filesystem::path& file, std::string_view host, std::string* error) {
    const auto line = hostLine(host);
    if (!line) return HostAdded::notADestination;
    std::error_code ignored;
    // Where the user keeps the file elsewhere behind a link, the file there is what changes.
    const std::filesystem::path target = std::filesystem::is_symlink(file, ignored)
                                             ? std::filesystem::weakly_canonical(file, ignored)
                                             : file;
    // `weakly_canonical` gives an empty path when it fails, as on links that form a loop.
    if (target.empty()) {
        errno = ELOOP;
        return failure(file, error);
    }
    std::error_code made;
    std::filesystem::create_directories(target.parent_path(), made);
    // `create_directories` also returns false for folders that exist already, so only the error
    // code tells a failure.
    if (made) {
        errno = made.value();
        return failure(target.parent_path(), error);
    }
    std::string text;
    mode_t mode = 0644;
    if (!readWhole(target, text, mode)) return failure(target, error);
    const auto hosts = hostsIn(text);
    // Asked before the limit, so a host named in a full list is `alreadyThere`, not `tooMany`.
    if (std::find(hosts.begin(), hosts.end(), *line) != hosts.end()) return HostAdded::alreadyThere;
    if (hosts.size() >= mostHosts) return HostAdded::tooMany;
    // A last line "a" without its newline would otherwise join a new host "b" into "ab".
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += *line + '\n';
    if (!replaceWith(target, text, mode)) return failure(target, error);
    return HostAdded::added;
}

std::vector<std::string> hostsInFile(const std::filesystem::path& file) {
    // Never a pipe, which would wait for a writer.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return {};
    std::ifstream in(file, std::ios::binary);
    std::string text(64 * 1024, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer ends the read early; the zero bytes beyond what was read are
    // cut off.
    text.resize(static_cast<size_t>(in.gcount()));
    return hostsIn(text);
}

std::filesystem::path usersHostsFile() {
    const auto home = userHome(std::getenv("HOME"));
    return hostsFileIn(desktop::configHome(home, std::getenv("XDG_CONFIG_HOME")));
}

}  // namespace morlune::tray_app
