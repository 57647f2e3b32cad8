#pragma once

#include <nlohmann/json.hpp>

namespace morlune {

// True for an array whose every element is an object: the only shape of a group list or an
// entry list that the agents accept.
bool isUsableList(const nlohmann::json& value);

// A document's hook table; any value under "hooks" that is not an object counts as none.
nlohmann::json hookTableOf(const nlohmann::json& root);

// One event's groups with the installer's entries, current and legacy, taken out.
struct PrunedGroups {
    nlohmann::json groups;  // groups left with at least one entry, in their order
    bool removedOwn;        // an own entry was taken out
};
// `groups` must be a usable list. Groups left without entries are dropped.
PrunedGroups withoutOwnEntries(const nlohmann::json& groups);

}  // namespace morlune
