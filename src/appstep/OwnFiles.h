#pragma once

#include <optional>
#include <string>

#include "platform/System.h"

namespace morlune {

// The small files of ours the app step puts where the desktop and the shell look (the menu
// entry, the autostart entry, the command on PATH). Each carries the line of `desktop::ownMark`,
// in the file's own form; one without it is the user's, under our name, and is never written
// nor removed. A link is never ours: the installer writes none, and writing through it would
// change the file it leads to.

// Whether `text` holds `line` as one of its lines.
bool hasLine(const std::string& text, const std::string& line);

// The text at `path` when it is one of ours, marked by `markLine`; none when nothing, someone
// else's or a link is there.
std::optional<std::string> ownFile(System& system, const fs::path& path,
                                   const std::string& markLine);

// Puts a file of ours in place with `mode`, replacing a link rather than writing through it,
// and leaving it be when it holds `text` with `mode` already. True when it changed anything.
bool placeOwnFile(System& system, const fs::path& path, const std::string& text, fs::perms mode);

}  // namespace morlune
