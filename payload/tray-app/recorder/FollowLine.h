#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morlune::hook {

// The lines of the follow mode's stream (contract/FollowStream.h), each ending in "\n".

// The line of the record `name` whose file holds `text`: none when `text` is no JSON object (the
// app reads no session from it either), `name` is not UTF-8, or the line would be longer than
// `follow::longestLine`.
std::optional<std::string> recordLine(std::string_view name, std::string_view text);

std::string removedLine(std::string_view name);

std::string currentLine();

}  // namespace morlune::hook
