#include "steps/hooks/Unwiring.h"

#include "domain/Json.h"
#include "steps/hooks/ConfigDocument.h"
#include "steps/hooks/ConfigRewrite.h"
#include "steps/hooks/HookTable.h"

namespace morlune {

std::optional<Status> unwireConfig(System& system, const fs::path& at,
                                   const std::set<std::string>& ownCommands) {
    Result<std::string> read = system.readFile(at);
    if (!read.ok()) return std::nullopt;
    // No backup here: a file the uninstall cannot parse is simply left alone.
    auto root = parseJson(read.value());
    if (!root || !root->is_object() || root->empty()) return std::nullopt;
    const bool exact = writesBackExactly(read.value());
    const ConfigDocument loaded{*root, std::nullopt, std::move(read.value()), exact};
    const auto hooks = root->find("hooks");
    if (hooks == root->end() || !hooks->is_object()) return std::nullopt;

    nlohmann::json table = nlohmann::json::object();
    bool changed = false;
    for (const auto& [event, groups] : hooks->items()) {
        if (!isUsableList(groups)) {
            table[event] = groups;
            continue;
        }
        PrunedGroups pruned = withoutOwnEntries(groups);
        changed = changed || pruned.removedOwn;
        if (!pruned.groups.empty()) table[event] = std::move(pruned.groups);
    }
    // A file without our entries stays byte for byte, even where pruning would tidy it.
    if (!changed) return std::nullopt;

    if (table.empty())
        root->erase(hooks);
    else
        *hooks = std::move(table);
    return rewriteConfig(system, at, loaded, *root, ownCommands);
}

}  // namespace morlune
