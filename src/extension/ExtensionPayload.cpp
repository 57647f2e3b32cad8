/*
 * Finds the extension that the package carries and reads its version from the manifest.
 */
#include "engine/InstallerCore.h"
#include "engine/Json.h"

namespace morlune {

std::optional<fs::path> InstallerCore::payloadExtension() {
    return payloadItem("vscode-extension");
}

// A manifest that is unreadable, is no JSON object or has a version that is no string, such as 2,
// gives none.
std::optional<std::string> InstallerCore::extensionVersion(const fs::path& from) {
    const auto manifest = system_.readFile(from / "package.json");
    if (!manifest.ok()) return std::nullopt;
    const auto parsed = parseJson(manifest.value());
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const auto version = parsed->find("version");
    if (version == parsed->end() || !version->is_string()) return std::nullopt;
    return version->get<std::string>();
}

}  // namespace morlune
