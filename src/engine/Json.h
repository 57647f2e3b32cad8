#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace morlune {

// The JSON that agents and editors read: strict (no comments, no trailing commas), UTF-8 only,
// and nested no deeper than any of them writes, since writing a value back recurses once per
// level. None when the bytes are not such JSON. Never throws.
std::optional<nlohmann::json> parseJson(const std::string& bytes);

// The text of `value`, indented by `indent` spaces per level, or compact when `indent` is -1.
// None when it holds text that is not UTF-8. Never throws.
std::optional<std::string> serialiseJson(const nlohmann::json& value, int indent);

}  // namespace morlune
