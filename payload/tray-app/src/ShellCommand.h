#pragma once

#include <optional>
#include <string>

namespace morlune::tray_app {

// `text` as one word of a POSIX shell: as it is where it holds only letters, digits and
// @%+=:,./_-, else in single quotes.
std::string shellWord(const std::string& text);

// The command that opens a shell on `host` in `folder`, for the user to paste into a terminal:
// `ssh -t devbox 'cd /home/ada/web-shop && exec $SHELL'`, each part quoted for the shell that
// reads it. None where `folder` is not absolute or holds a control character: it came from the
// other machine, and a line break pasted into a terminal would run what follows it.
std::optional<std::string> remoteShellCommand(const std::string& host, const std::string& folder);

}  // namespace morlune::tray_app
