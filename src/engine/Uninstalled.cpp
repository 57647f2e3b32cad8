#include "engine/Uninstalled.h"

#include "engine/Lang.h"

namespace morlune {

void Removal::add(const std::optional<Status>& outcome) {
    if (!outcome) return;
    found = true;
    if (!outcome->ok() && !failure) failure = *outcome;
}

void Removal::add(const Removal& part) {
    if (part.found) add(part.failure.value_or(Status::success()));
}

void Uninstalled::record(const std::string& item, const Removal& removal) {
    if (!removal.found) return;
    if (!removal.failure) {
        removed.push_back(item);
        return;
    }
    failed.push_back(item + L("（", " (") + removal.failure->description() + L("）", ")"));
}

void Uninstalled::append(const Uninstalled& other) {
    removed.insert(removed.end(), other.removed.begin(), other.removed.end());
    failed.insert(failed.end(), other.failed.begin(), other.failed.end());
}

}  // namespace morlune
