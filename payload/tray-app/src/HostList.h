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

// `host` as a line of the hosts file, or none when it is no destination (as above).
std::optional<std::string> hostLine(std::string_view host);

// The hosts file below the user's configuration folder (~/.config).
inline std::filesystem::path hostsFileIn(const std::filesystem::path& configFolder) {
    return configFolder / "morlune" / "hosts";
}

inline constexpr size_t mostHosts = 100;

}  // namespace morlune::tray_app
