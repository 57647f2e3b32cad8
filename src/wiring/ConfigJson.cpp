#include "wiring/ConfigJson.h"

#include <cerrno>

namespace morlune {

std::optional<nlohmann::json> parseConfig(const std::string& bytes) {
    try {
        return nlohmann::json::parse(bytes, nullptr, true, false);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> serialiseConfig(const nlohmann::json& root) {
    try {
        return root.dump(2) + "\n";
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

Status saveConfig(System& system, const std::filesystem::path& at, const nlohmann::json& root) {
    const auto bytes = serialiseConfig(root);
    if (!bytes) return Status::fromErrno(EILSEQ, at.string());
    return system.writeFileAtomically(at, *bytes);
}

}  // namespace morlune
