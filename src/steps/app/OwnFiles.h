#pragma once

#include <optional>
#include <string>
#include <vector>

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

// Files of ours put in place together, as Files::replaceFiles does: all written, flushed at
// once, then renamed in the order they were added, so that a few small files cost the disk one
// flush rather than one each.
class OwnFilesToPlace {
  public:
    explicit OwnFilesToPlace(System& system) : system_(system) {}
    // Adds a file of ours with `mode`, replacing a link rather than writing through it. Left out
    // when it holds `text` with `mode` already, when its folder cannot be made, or when it is a
    // file its owner protected. True when added.
    bool add(const fs::path& path, std::string text, fs::perms mode);
    // Puts every file added in place; true when all are. A failure leaves those added before
    // the failing one in place, the rest as they were.
    bool place();

  private:
    System& system_;
    std::vector<FileToPlace> files_;
};

// Puts one file of ours in place as OwnFilesToPlace does. True when it changed anything.
bool placeOwnFile(System& system, const fs::path& path, const std::string& text, fs::perms mode);

}  // namespace morlune
