/*
 * Clears the app's Accessibility grants through tccutil once its code signature differs. The
 * designated requirement that codesign reports for the new copy is compared with that of each
 * installed one, and a single difference resets every identifier gathered from the installed
 * copies. An install has to ask before it swaps the new copy in, since afterwards the old
 * signature is gone.
 */
#include "steps/app/Accessibility.h"

#include <algorithm>
#include <set>

#include "steps/app/AppIdentity.h"
#include "contract/Utf8.h"
#include "domain/Bundle.h"

namespace morlune {

namespace {

// Blanks alone give an empty string; without the early return, substr would throw on npos.
std::string trimBlanks(const std::string& line) {
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

// The designated requirement of the code signature of `of`; none when it cannot be read.
std::optional<std::string> designatedRequirement(const StepContext& context, const fs::path& of) {
    const ToolRun run =
        context.system.askTool(context.paths.machine.codesign, {"-d", "-r-", of.string()});
    if (!run.started || run.exitStatus != 0 || !utf8::isWellFormed(run.output)) return std::nullopt;
    size_t start = 0;
    while (start < run.output.size()) {
        // A last line without a newline ends at the output's size: in "a\nb" the second search
        // gives npos, cut to 3, so "b" is still read and start becomes 4, which ends the loop.
        const size_t end = std::min(run.output.find('\n', start), run.output.size());
        const std::string line = trimBlanks(run.output.substr(start, end - start));
        if (line.starts_with("designated =>")) return line;
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace

void resetAccessibilityIfSignatureChanged(const StepContext& context, const fs::path& against) {
    if (context.paths.isSandboxed) return;
    System& system = context.system;
    // Installed copies are looked for in both places, whichever folder this install uses.
    std::vector<fs::path> installed;
    for (const auto& place : {context.paths.machine.applications / "Morlune.app",
                              system.home() / "Applications" / "Morlune.app"})
        if (system.exists(place)) installed.push_back(place);
    // With no installed copy there is no signature to compare, so no grant is touched.
    if (installed.empty()) return;

    const auto fresh = designatedRequirement(context, against);
    // Unreadable on both sides counts as the same; on one side only, as a change.
    const bool changed = std::any_of(installed.begin(), installed.end(), [&](const auto& place) {
        return designatedRequirement(context, place) != fresh;
    });
    if (changed) resetAppAccessibility(context, installed);
}

void resetAppAccessibility(const StepContext& context, const std::vector<fs::path>& bundles) {
    // Starts with the built-in identifier, so that one is reset even when no bundle can be read;
    // the set keeps copies sharing an identifier to one reset.
    std::set<std::string> identifiers{appBundleIdentifier()};
    for (const auto& bundle : bundles)
        if (const auto identifier = bundleIdentifier(context.system, bundle);
            identifier && isAppIdentifier(*identifier))
            identifiers.insert(*identifier);
    for (const auto& identifier : identifiers) resetAccessibility(context, identifier);
}

void resetAccessibility(const StepContext& context, const std::string& bundleIdentifier) {
    (void)context.system.runTool(context.paths.machine.tccutil,
                                 {"reset", "Accessibility", bundleIdentifier});
}

}  // namespace morlune
