#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "Session.h"

namespace morlune::radar {

// The sessions recorded in `folder`, one `<session>.json` each, in no particular order. A missing
// folder has none. A record that cannot be a session (not a regular file, larger than
// `largestRecord`, not a JSON object) is skipped; one with missing or wrongly typed fields is kept
// with what it does say. Never blocks on a file that is not a regular one.
std::vector<Session> readSessionFolder(const std::filesystem::path& folder);

// The session that one record's text describes, or none when it is not a JSON object. `fileName`
// stands in for a missing session id and `written`, when the file was written, for a missing or
// unreadable time and for one later than that.
std::optional<Session> parseSession(std::string_view text, const std::string& fileName,
                                    Clock::time_point written);

// The hook writes a few hundred bytes; anything this large was not written by it.
inline constexpr size_t largestRecord = 64 * 1024;

}  // namespace morlune::radar
