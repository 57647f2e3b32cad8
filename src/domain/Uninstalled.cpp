/*
 * Folds the outcomes of single removals into one Removal per item, files that item as removed or
 * failed, and joins the steps' reports into one, from which `left` reads the steps with something
 * remaining.
 */
#include "domain/Uninstalled.h"

#include "texts/Catalogue.h"

namespace morlune {

void Removal::add(const std::optional<Status>& outcome) {
    if (!outcome) return;
    addFound(outcome->ok() ? std::nullopt : std::optional(Text::verbatim(outcome->description())));
}

void Removal::addFound(const std::optional<Text>& why) {
    found = true;
    // The first failure stays: a later one does not replace it and a later success does not clear
    // it, so one failed removal out of three files the item as failed.
    if (why && !failure) failure = why;
}

void Removal::add(const Removal& part) {
    if (part.found) addFound(part.failure);
}

void Uninstalled::record(const Text& item, const Removal& removal) {
    if (!removal.found) return;
    if (!removal.failure) {
        removed.push_back(item);
        return;
    }
    failed.push_back(texts::uninstall::notRemovedItem(item, *removal.failure));
}

void Uninstalled::append(InstallStep step, const Uninstalled& part) {
    removed.insert(removed.end(), part.removed.begin(), part.removed.end());
    failed.insert(failed.end(), part.failed.begin(), part.failed.end());
    parts.push_back({.step = step, .removed = part.removed, .failed = part.failed});
}

std::vector<InstallStep> Uninstalled::left() const {
    std::vector<InstallStep> steps;
    for (const Part& part : parts)
        if (!part.failed.empty()) steps.push_back(part.step);
    return steps;
}

}  // namespace morlune
