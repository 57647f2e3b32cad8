#pragma once

#include <string>

namespace morlune::hook {

// Puts `text` into `<home>/.claude/morlune/<name>.json`: written beside under a hidden name and
// renamed into place, so that the app never reads half a record and a link of that name is
// replaced, never written through. The two folders are made, private, when missing; `home`
// never is. Nothing is written when `home` is not an absolute path or when the state folder is
// not the user's own (owned by another user, or writable by everyone). Returns whether it was
// written.
bool saveRecord(const char* home, const std::string& name, const std::string& text);

}  // namespace morlune::hook
