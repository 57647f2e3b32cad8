#pragma once

#include <string>

namespace morlune::hook {

// The state folder `<home>/.claude/morlune`, opened as a descriptor for the calls below; the two
// folders are made, private, when missing, `home` never is. -1, with nothing made, when `home`
// is not an absolute path or when the home, its .claude or the state folder is not the user's
// own (owned by another user, or writable by everyone): root run with another user's HOME
// (`sudo -E`) must not leave folders there that the user can no longer write into.
int openStateFolder(const char* home);

// The text of the record `<name>.json` in `folder`: "" when there is none, or it is a link or
// anything but a regular file of at most 64 KiB.
std::string readRecord(int folder, const std::string& name);

// Puts `text` into `<name>.json` in `folder`: written beside under a hidden name and renamed
// into place, so that the app never reads half a record and a link of that name is replaced,
// never written through. Returns whether it was written.
bool saveRecord(int folder, const std::string& name, const std::string& text);

}  // namespace morlune::hook
