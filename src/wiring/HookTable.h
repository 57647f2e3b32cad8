#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace morlune {

// One event of an agent's hook table and the state the status hook reports for it.
struct HookRow {
    std::string event;
    std::string arg;
};

// The events Claude Code runs the status hook for, and what each one reports.
const std::vector<HookRow>& wiring();

// `table` with one group per row running `command` plus the row's argument, replacing the
// installer's entries of that event, current and legacy; the user's groups keep their place.
nlohmann::json mergeWiring(nlohmann::json table, const std::vector<HookRow>& rows,
                           const std::string& command);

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
