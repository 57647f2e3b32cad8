/*
 * Resets the app's Accessibility grants when the copy about to be installed is signed differently
 * from one already installed. The designated requirement that codesign prints for a bundle stands
 * for its signature, and one differing installed copy is enough for a tccutil reset of the
 * identifiers gathered. The installed copies must still be in place at that point, since their
 * requirements and identifiers are read from them.
 */
#include <set>

#include "engine/InstallerCore.h"

namespace morlune {

namespace {

bool isValidUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the length: 0xE6 shifted right by 4 is 0xE, so three
        // bytes. A continuation byte in lead position, such as 0x80, gets 0 and is refused.
        size_t length = lead < 0x80           ? 1
                        : (lead >> 5) == 0x6  ? 2
                        : (lead >> 4) == 0xE  ? 3
                        : (lead >> 3) == 0x1E ? 4
                                              : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
        i += length;
    }
    return true;
}

std::string trimBlanks(const std::string& line) {
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

}  // namespace

void InstallerCore::resetAccessibilityIfSignatureChanged(const fs::path& against) {
    if (paths.isSandboxed) return;
    // Installed copies are looked for in both places, whichever folder this install uses.
    std::vector<fs::path> installed;
    for (const auto& place : {system_.systemApplications() / "Morlune.app",
                              system_.home() / "Applications" / "Morlune.app"})
        if (system_.exists(place)) installed.push_back(place);
    if (installed.empty()) return;

    const auto fresh = designatedRequirement(against);
    // Unreadable on both sides counts as the same; on one side only, as a change.
    const bool changed = std::any_of(installed.begin(), installed.end(), [&](const auto& place) {
        return designatedRequirement(place) != fresh;
    });
    if (!changed) return;

    // The app's own identifier is in the set from the start, so it is reset even when no installed
    // bundle yields one; copies that share an identifier are reset once.
    std::set<std::string> identifiers{appBundleIdentifier()};
    for (const auto& place : installed)
        if (const auto identifier = system_.bundleIdentifier(place);
            identifier && isAppIdentifier(*identifier))
            identifiers.insert(*identifier);
    for (const auto& identifier : identifiers) resetAccessibility(identifier);
}

std::optional<std::string> InstallerCore::designatedRequirement(const fs::path& of) {
    const ToolRun run = system_.runTool(system_.codesignTool(), {"-d", "-r-", of.string()}, true);
    if (!run.started || run.exitStatus != 0 || !isValidUtf8(run.output)) return std::nullopt;
    size_t start = 0;
    while (start < run.output.size()) {
        // Without a final newline `find` gives npos, which `min` cuts to the size; `start` then
        // passes the end and the loop stops.
        const size_t end = std::min(run.output.find('\n', start), run.output.size());
        const std::string line = trimBlanks(run.output.substr(start, end - start));
        if (line.starts_with("designated =>")) return line;
        start = end + 1;
    }
    return std::nullopt;
}

void InstallerCore::resetAccessibility(const std::string& bundleIdentifier) {
    (void)system_.runTool(system_.tccutilTool(), {"reset", "Accessibility", bundleIdentifier},
                          false);
}

}  // namespace morlune
