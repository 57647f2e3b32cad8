#include <nlohmann/json.hpp>

#include "engine/InstallerCore.h"

namespace morlune {

std::optional<fs::path> InstallerCore::payloadExtension() {
    return payloadItem("vscode-extension");
}

std::optional<std::string> InstallerCore::extensionVersion(const fs::path& from) {
    const auto manifest = system_.readFile(from / "package.json");
    if (!manifest.ok()) return std::nullopt;
    const auto parsed =
        nlohmann::json::parse(manifest.value(), nullptr, /*allow_exceptions=*/false);
    // A document that did not parse is "discarded", which is not an object either.
    if (!parsed.is_object()) return std::nullopt;
    const auto version = parsed.find("version");
    if (version == parsed.end() || !version->is_string()) return std::nullopt;
    return version->get<std::string>();
}

}  // namespace morlune
