#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Status.h"
#include "platform/System.h"
#include "texts/Text.h"

namespace morlune {

// An agent config document as loaded: its top-level object, and a note for the user when the
// file could not be parsed and was copied aside.
struct ConfigDocument {
    nlohmann::json root = nlohmann::json::object();
    std::optional<Text> backupNote;
    // The file as read, kept for a backup ahead of a rewrite; empty when it was rebuilt.
    std::string bytes;
    // Its numbers come back as written; otherwise any rewrite needs a backup first.
    bool exactNumbers = true;
};

// Reads the agent config file at `at`. A missing or empty file is an empty document; one that
// does not hold a JSON object is copied aside under a dated name and read as empty. Fails only
// when the file exists but cannot be read, or when an unparsable file could not be copied
// aside; then nothing may be written over it.
Result<ConfigDocument> loadConfig(System& system, const fs::path& at);

// Copies `bytes`, the file at `at` as read, aside under a dated name beside it that nothing
// holds yet ("settings.json.bak-2025-01-31T12-00-00Z", then "...Z-2" within the same second),
// private from its first byte. Returns the backup's file name.
Result<std::string> backUpConfig(System& system, const fs::path& at, const std::string& bytes);

// Writes the document over the file through a temporary file, so a failed save leaves the
// user's file as it was: pretty printed with sorted keys, so that a user's diff of the file
// stays small. EILSEQ when the document holds text that is not UTF-8.
Status saveConfig(System& system, const fs::path& at, const nlohmann::json& root);

}  // namespace morlune
