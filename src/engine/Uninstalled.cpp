/*
 * Folds the outcomes of single removals into one Removal, turns that into a removed or a failed
 * line, and gathers the lines of each step into the total.
 */
#include "engine/Uninstalled.h"

#include "engine/Language.h"

namespace morlune {

void Removal::add(const std::optional<Status>& outcome) {
    if (!outcome) return;
    found = true;
    // The first failure is kept; later ones do not replace it.
    if (!outcome->ok() && !failure) failure = *outcome;
}

void Removal::add(const Removal& part) {
    // A part without a failure is passed on as success, so `found` carries over.
    if (part.found) add(part.failure.value_or(Status::success()));
}

void Uninstalled::record(const std::string& item, const Removal& removal) {
    if (!removal.found) return;
    if (!removal.failure) {
        removed.push_back(item);
        return;
    }
    failed.push_back(item + localized("（", " (") + removal.failure->description() +
                     localized("）", ")"));
}

void Uninstalled::append(InstallStep step, const Uninstalled& part) {
    removed.insert(removed.end(), part.removed.begin(), part.removed.end());
    failed.insert(failed.end(), part.failed.begin(), part.failed.end());
    if (!part.failed.empty()) left.push_back(step);
    parts.push_back({.step = step, .removed = part.removed, .failed = part.failed});
}

}  // namespace morlune
