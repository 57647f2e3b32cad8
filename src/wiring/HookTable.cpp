/*
 * Edits hook tables as JSON values in memory; reading and saving files is left to the callers. A
 * table maps each event to a list of groups, and a group keeps its entries under "hooks".
 * mergeWiring strips the installer's entries from an event through withoutOwnEntries and appends
 * one fresh group, so merging the same command twice gives the same table, provided isOwnEntry
 * recognises that command.
 */
#include "wiring/HookTable.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace morlune {

namespace {

using nlohmann::json;

// Catches the entries of this product and of its predecessor, also ones the user wrote by hand.
bool isOwnEntry(const json& entry) {
    const auto command = entry.find("command");
    // get_ref throws on a value that is not a string, so such an entry is settled here as not
    // ours.
    if (command == entry.end() || !command->is_string()) return false;
    const auto& text = command->get_ref<const std::string&>();
    return text.find("morlune") != std::string::npos ||
           text.find("quillhaven") != std::string::npos;
}

// A group without a usable entry list counts as having no entries, so withoutOwnEntries drops it.
json entriesOf(const json& group) {
    const auto entries = group.find("hooks");
    if (entries == group.end() || !isUsableList(*entries)) return json::array();
    return *entries;
}

// Exactly the shape the agents accept: an agent skips a whole file over one unknown key.
json ownGroup(const std::string& command) {
    return {{"hooks", json::array({{{"type", "command"}, {"command", command}}})}};
}

}  // namespace

// An empty array passes too, since all_of holds over no elements.
bool isUsableList(const json& value) {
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
        // Of an own entry and a user's entry one remains, 1 < 2, so the flag is set; a group that
        // was empty from the start is dropped without setting it.
        if (remaining.size() < entries.size()) pruned.removedOwn = true;
        if (remaining.empty()) continue;
        // The whole group is copied so that its keys besides "hooks" survive.
        json kept = group;
        kept["hooks"] = std::move(remaining);
        pruned.groups.push_back(std::move(kept));
    }
    return pruned;
}

const std::vector<HookRow>& wiring() {
    static const std::vector<HookRow> rows{
        {"UserPromptSubmit", "working"},   {"PreToolUse", "working"},
        {"PostToolUse", "working"},        {"Stop", "done"},
        {"Notification", "needs"},         {"PermissionRequest", "needs"},
        {"SessionStart", "session-start"},
    };
    return rows;
}

json mergeWiring(json table, const std::vector<HookRow>& rows, const std::string& command) {
    if (rows.empty()) return table;
    if (!table.is_object()) table = json::object();
    for (const HookRow& row : rows) {
        const auto old = table.find(row.event);
        // A value that is not a usable list is not kept: the new group replaces it.
        json groups = old != table.end() && isUsableList(*old) ? withoutOwnEntries(*old).groups
                                                               : json::array();
        // Last, so that a re-install moves it back to the same place and changes nothing.
        groups.push_back(ownGroup(command + " " + row.arg));
        table[row.event] = std::move(groups);
    }
    return table;
}

}  // namespace morlune
