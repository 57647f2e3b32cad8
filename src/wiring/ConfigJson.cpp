/*
 * Turns a config document into indented JSON ending in a newline and saves it, returning EILSEQ
 * before the file is touched when it cannot be serialised.
 */
#include "wiring/ConfigJson.h"

#include <cerrno>

#include "engine/Json.h"

namespace morlune {

std::optional<std::string> serialiseConfig(const nlohmann::json& root) {
    auto text = serialiseJson(root, 2);
    if (text) *text += "\n";
    return text;
}

Status saveConfig(System& system, const std::filesystem::path& at, const nlohmann::json& root) {
    const auto bytes = serialiseConfig(root);
    if (!bytes) return Status::fromErrno(EILSEQ, at.string());
    return system.writeFileAtomically(at, *bytes);
}

}  // namespace morlune
