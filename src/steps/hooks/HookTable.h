#pragma once

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "contract/Agents.h"

namespace morlune {

// One event of an agent's hook table and what the status hook is run with for it: the state it
// reports, and the agent where the agent's command line names it ("working gemini-cli").
struct HookRow {
    std::string event;
    std::string arg;
};

// The rows of `agent`'s events.
std::vector<HookRow> hookRowsOf(const agents::Agent& agent);

// The events Claude Code runs the status hook for, and what each one reports.
const std::vector<HookRow>& claudeHookRows();

// `table` with one group per row running `command` plus the row's argument, replacing the
// installer's entries of that event, current and legacy; the user's groups keep their place.
// Each entry carries `limit` where it has a key.
nlohmann::json mergeWiring(nlohmann::json table, const std::vector<HookRow>& rows,
                           const std::string& command, const agents::TimeLimit& limit = {});

// True when the hook table of the JSON document `bytes` holds the rows exactly as mergeWiring
// puts them for `command` and `limit`: merging them again would change nothing.
bool holdsWiring(const std::string& bytes, const std::vector<HookRow>& rows,
                 const std::string& command, const agents::TimeLimit& limit = {});

// True for an array whose every element is an object: the only shape of a group list or an
// entry list that the agents accept.
bool isUsableList(const nlohmann::json& value);

// A document's hook table; any value under "hooks" that is not an object counts as none.
nlohmann::json hookTableOf(const nlohmann::json& root);

// The exact commands the installer writes, and its predecessor wrote, for the status scripts
// named as in a hook command (`scripts`): each with one space and the argument of a row of
// `rows` (Claude Code's when none are given).
std::set<std::string> exactOwnCommands(const std::vector<std::string>& scripts,
                                       const std::vector<HookRow>& rows = claudeHookRows());

// True when `after` lacks anything of `before` other than hook entries whose command is one of
// `ownCommands`: another key, a hook table or event value of an odd shape, a group of the user's
// or a key of one, or an entry that only mentions the product. Order counts; what `after` adds
// in hook groups of its own is not a loss.
bool dropsMoreThanOwnEntries(const nlohmann::json& before, const nlohmann::json& after,
                             const std::set<std::string>& ownCommands);

// One event's groups with the installer's entries, current and legacy, taken out.
struct PrunedGroups {
    nlohmann::json groups;  // groups left with at least one entry, in their order
    bool removedOwn;        // an own entry was taken out
};
// `groups` must be a usable list. Groups left without entries are dropped.
PrunedGroups withoutOwnEntries(const nlohmann::json& groups);

// A config document without the empty structures that the install fills and taking its
// entries out empties again: groups that are just `{"hooks": []}`, events left with no group, a
// hook table left with no event. Everything else stays, odd shapes included.
nlohmann::json withoutEmptyGroups(nlohmann::json root);

}  // namespace morlune
