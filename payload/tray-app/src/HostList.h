#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morlune::tray_app {

// The machines whose sessions the app follows, as the user names them in the hosts file: one
// ssh destination a line (an alias of ~/.ssh/config, user@host), blanks around it ignored,
// blank lines and lines starting with "#" skipped. A line that is no destination ssh could take
// as one is skipped: one starting with "-" (ssh would read an option), holding a blank, a
// control character or "/" within, not UTF-8, or longer than 255 bytes. Each host once, in the
// order of the file; at most `mostHosts`.
std::vector<std::string> hostsIn(std::string_view text);

// The hosts named in the file `file` (see `hostsIn`; a link to it is followed, as for any
// dotfile): none when it is missing, unreadable or no regular file; only its first 64 KiB are read.
std::vector<std::string> hostsInFile(const std::filesystem::path& file);

// Why what the user typed is no ssh destination the hosts file can hold.
enum class HostFault {
    empty,
    option,     // starts with "-": ssh would read an option
    comment,    // starts with "#": the file would read a comment
    character,  // holds a blank, a control character or "/", or is not UTF-8
    tooLong,    // longer than 255 bytes
};

// What is wrong with `host` (blanks around it aside) as a destination; none when nothing is.
std::optional<HostFault> faultIn(std::string_view host);

// `host` as a line of the hosts file, or none when it is no destination (as above).
std::optional<std::string> hostLine(std::string_view host);

// What came of adding a machine to the hosts file.
enum class HostAdded {
    added,
    alreadyThere,     // the file names it already: nothing written
    notADestination,  // no line `hostLine` takes
    tooMany,          // the file names `mostHosts` already
    failed,           // the file could not be read or written: it stays as it was
};

// Adds `host` to the hosts file `file` as a line of its own after everything the file holds,
// every line and comment of the user's kept as it was. The new file is written beside the old
// and renamed over it, so that a reader or a crash sees the old file or the new, never half; a
// link at `file` (dotfiles) stays and its target is replaced, the file's mode is kept. The
// folders are made where missing. `error`, where given, tells why it failed.
HostAdded addHost(const std::filesystem::path& file, std::string_view host,
                  std::string* error = nullptr);

// The hosts file below the user's configuration folder (~/.config).
inline std::filesystem::path hostsFileIn(const std::filesystem::path& configFolder) {
    return configFolder / "morlune" / "hosts";
}

// The user's hosts file (~/.config/morlune/hosts, or below XDG_CONFIG_HOME).
std::filesystem::path usersHostsFile();

inline constexpr size_t mostHosts = 100;

}  // namespace morlune::tray_app
