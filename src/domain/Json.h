#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Files.h"

namespace morlune {

// The JSON that agents and editors read: strict (no comments, no trailing commas), UTF-8 only,
// and nested no deeper than any of them writes, since writing a value back recurses once per
// level. None when the bytes are not such JSON, including bytes after the first value or a NUL
// anywhere. Never throws.
std::optional<nlohmann::json> parseJson(const std::string& bytes);

// False when a number in the JSON `bytes` would be written back as another value than the one
// written there: an integer beyond 64 bits, or more digits than a double holds. Such a number
// is read as the nearest double, so a rewrite would change it. Never throws.
bool writesBackExactly(const std::string& bytes);

// The text of `value`, indented by `indent` spaces per level, or compact when `indent` is -1.
// None when it holds text that is not UTF-8. Never throws.
std::optional<std::string> serialiseJson(const nlohmann::json& value, int indent);

// Writes `value` over the file at `path` as serialiseJson does, through a temporary file, so a
// failed write leaves the file as it was; an indented document ends with a newline. A file that
// holds those bytes already is left as it is, its time included. EILSEQ when `value` holds text
// that is not UTF-8.
Status writeJsonFile(Files& files, const fs::path& path, const nlohmann::json& value, int indent);

}  // namespace morlune
