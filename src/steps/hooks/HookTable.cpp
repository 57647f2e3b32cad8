/*
 * Works on agents' hook tables as JSON values, without touching files. A table maps an event to a
 * list of groups, and each group holds its entries under "hooks". Merging strips our entries from
 * an event and appends one fresh group, and the wiring check runs that same merge to see whether
 * it changes anything. Two tests for ownership exist side by side: pruning matches a product name
 * anywhere in the command, while the loss check accepts exact commands only.
 */
#include "steps/hooks/HookTable.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace morlune {

namespace {

using nlohmann::json;

// Catches the entries of this product and of its predecessor, also ones the user wrote by hand.
bool isOwnEntry(const json& entry) {
    // An entry without a string command is never ours; the type check must come first, as get_ref
    // throws on another type.
    const auto command = entry.find("command");
    if (command == entry.end() || !command->is_string()) return false;
    const auto& text = command->get_ref<const std::string&>();
    return text.find("morlune") != std::string::npos ||
           text.find("quillhaven") != std::string::npos;
}

// A group whose "hooks" is missing or of an odd shape counts as having no entries, so
// withoutOwnEntries drops it.
json entriesOf(const json& group) {
    const auto entries = group.find("hooks");
    if (entries == group.end() || !isUsableList(*entries)) return json::array();
    return *entries;
}

// Exactly the shape the agents accept: an agent skips a whole file over one unknown key.
json ownGroup(const std::string& command, const agents::TimeLimit& limit) {
    json entry = {{"type", "command"}, {"command", command}};
    if (!limit.key.empty()) entry[std::string(limit.key)] = limit.value;
    return {{"hooks", json::array({std::move(entry)})}};
}

// An event's value with only what is not exactly ours: entries running one of `own` taken out,
// and groups left with nothing at all dropped. A value of another shape stays as it is.
json othersIn(const json& groups, const std::set<std::string>& own) {
    // An odd value is compared whole, so replacing it with a list counts as a loss.
    if (!isUsableList(groups)) return groups;
    json others = json::array();
    for (const json& group : groups) {
        const auto entries = group.find("hooks");
        if (entries == group.end() || !isUsableList(*entries)) {
            others.push_back(group);
            continue;
        }
        json kept = group;
        json& keptEntries = kept["hooks"] = json::array();
        for (const json& entry : *entries) {
            const auto command = entry.find("command");
            if (command == entry.end() || !command->is_string() ||
                !own.contains(command->get_ref<const std::string&>()))
                keptEntries.push_back(entry);
        }
        // `kept` has "hooks" in any case, so a size above 1 means another key. {"matcher": "x",
        // "hooks": [ours]} stays as {"matcher": "x", "hooks": []}, and losing its matcher is
        // noticed.
        if (!keptEntries.empty() || kept.size() > 1) others.push_back(std::move(kept));
    }
    return others;
}

}  // namespace

// Joins script and argument with one space just as mergeWiring does; the two must stay alike, or
// our own entries would count as the user's. Two scripts and three different arguments give six
// commands.
std::set<std::string> exactOwnCommands(const std::vector<std::string>& scripts,
                                       const std::vector<HookRow>& rows) {
    std::set<std::string> commands;
    for (const auto& script : scripts)
        for (const HookRow& row : rows) commands.insert(script + " " + row.arg);
    return commands;
}

// Both sides are filtered through othersIn before they are compared. A hand-written entry that
// merely mentions the product is pruned by the merge but is not in `ownCommands`, so it shows up
// here as a loss. The commands newly written must be in `ownCommands`, or they would look like a
// difference too.
bool dropsMoreThanOwnEntries(const json& before, const json& after,
                             const std::set<std::string>& ownCommands) {
    if (!before.is_object() || !after.is_object()) return before != after;
    for (const auto& [key, value] : before.items())
        if (key != "hooks" && (!after.contains(key) || after[key] != value)) return true;
    const json none = json::object();
    const json& beforeTable = before.contains("hooks") ? before["hooks"] : none;
    const json& afterTable = after.contains("hooks") ? after["hooks"] : none;
    if (!beforeTable.is_object()) return beforeTable != afterTable;
    if (!afterTable.is_object()) return true;
    const auto othersOf = [&](const json& table, const std::string& event) {
        return table.contains(event) ? othersIn(table[event], ownCommands) : json::array();
    };
    // Walks the events of `before` only, so an event that `after` adds is no loss. An event that
    // held just our entries compares as two empty lists even when `after` has dropped it.
    for (const auto& [event, groups] : beforeTable.items())
        if (othersOf(beforeTable, event) != othersOf(afterTable, event)) return true;
    return false;
}

bool isUsableList(const json& value) {
    // The array check has to come first, since iterating an object would visit its values. An
    // empty array passes.
    return value.is_array() &&
           std::all_of(value.begin(), value.end(), [](const json& v) { return v.is_object(); });
}

json hookTableOf(const json& root) {
    const auto table = root.find("hooks");
    if (table == root.end() || !table->is_object()) return json::object();
    return *table;
}

PrunedGroups withoutOwnEntries(const json& groups) {
    PrunedGroups pruned{json::array(), false};
    for (const json& group : groups) {
        const json entries = entriesOf(group);
        json remaining = json::array();
        std::copy_if(entries.begin(), entries.end(), std::back_inserter(remaining),
                     [](const json& entry) { return !isOwnEntry(entry); });
        // Set only when an entry was taken out; dropping a group that was already empty leaves it
        // false, which unwireConfig relies on to leave such a file alone.
        if (remaining.size() < entries.size()) pruned.removedOwn = true;
        if (remaining.empty()) continue;
        json kept = group;
        kept["hooks"] = std::move(remaining);
        pruned.groups.push_back(std::move(kept));
    }
    return pruned;
}

json withoutEmptyGroups(json root) {
    if (!root.is_object()) return root;
    const auto table = root.find("hooks");
    if (table == root.end() || !table->is_object()) return root;
    // Groups are compared whole, so an empty group that also has a matcher is kept.
    const json emptyGroup = {{"hooks", json::array()}};
    json kept = json::object();
    for (const auto& [event, groups] : table->items()) {
        if (!groups.is_array()) {
            kept[event] = groups;
            continue;
        }
        json left = json::array();
        std::copy_if(groups.begin(), groups.end(), std::back_inserter(left),
                     [&emptyGroup](const json& group) { return group != emptyGroup; });
        if (!left.empty()) kept[event] = std::move(left);
    }
    // `table` still points into `root`, as the loop filled `kept` and left `root` unchanged.
    if (kept.empty())
        root.erase(table);
    else
        *table = std::move(kept);
    return root;
}

std::vector<HookRow> hookRowsOf(const agents::Agent& agent) {
    std::vector<HookRow> rows;
    for (const agents::EventState& event : agent.events) {
        std::string arg(event.state);
        // For a state "working" and the id "gemini-cli" this gives "working gemini-cli".
        if (agent.namedOnCommandLine) arg += " " + std::string(agent.id);
        rows.push_back({std::string(event.event), std::move(arg)});
    }
    return rows;
}

const std::vector<HookRow>& claudeHookRows() {
    static const std::vector<HookRow> rows = hookRowsOf(*agents::byId("claude-code"));
    return rows;
}

// `command` must contain a name that isOwnEntry looks for, or each further merge would add another
// group. For the same reason an event should have one row: a second row would remove the group of
// the first.
json mergeWiring(json table, const std::vector<HookRow>& rows, const std::string& command,
                 const agents::TimeLimit& limit) {
    if (rows.empty()) return table;
    if (!table.is_object()) table = json::object();
    for (const HookRow& row : rows) {
        const auto old = table.find(row.event);
        // A value that is not a usable list is replaced, not repaired.
        json groups = old != table.end() && isUsableList(*old) ? withoutOwnEntries(*old).groups
                                                               : json::array();
        // Last, so that a re-install moves it back to the same place and changes nothing.
        groups.push_back(ownGroup(command + " " + row.arg, limit));
        table[row.event] = std::move(groups);
    }
    return table;
}

bool holdsWiring(const std::string& bytes, const std::vector<HookRow>& rows,
                 const std::string& command, const agents::TimeLimit& limit) {
    const nlohmann::json root = nlohmann::json::parse(bytes, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return false;
    const nlohmann::json table = hookTableOf(root);
    // Order matters in this comparison: with [ours, user's] the merge yields [user's, ours], so
    // the answer is false. An empty table never counts as wired, even when there are no rows to
    // merge.
    return !table.empty() && mergeWiring(table, rows, command, limit) == table;
}

}  // namespace morlune
