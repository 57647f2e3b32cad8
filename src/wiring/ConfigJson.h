#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Status.h"
#include "engine/System.h"

namespace morlune {

// Pretty printed with sorted keys, so that a user's diff of the file stays small. None when the
// document holds text that is not UTF-8 and so cannot be written as JSON.
std::optional<std::string> serialiseConfig(const nlohmann::json& root);

// Writes the document over the file through a temporary file, so a failed save leaves the
// user's file as it was.
Status saveConfig(System& system, const std::filesystem::path& at, const nlohmann::json& root);

}  // namespace morlune
