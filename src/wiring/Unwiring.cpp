#include "wiring/Unwiring.h"

#include "engine/Json.h"
#include "wiring/ConfigDocument.h"
#include "wiring/HookTable.h"

namespace morlune {

bool unwireConfig(System& system, const fs::path& at) {
    const Result<std::string> read = system.readFile(at);
    if (!read.ok()) return false;
    // No backup here: a file the uninstall cannot parse is simply left alone.
    auto root = parseJson(read.value());
    if (!root || !root->is_object() || root->empty()) return false;
    const auto hooks = root->find("hooks");
    if (hooks == root->end() || !hooks->is_object()) return false;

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
    if (!changed) return false;

    if (table.empty())
        root->erase(hooks);
    else
        *hooks = std::move(table);
    const auto bytes = serialiseConfig(*root);
    if (!bytes) return false;
    // The answer tells that our wiring was there; the uninstall reports what it found, not
    // what it managed to remove.
    (void)system.writeFileAtomically(at, *bytes);
    return true;
}

}  // namespace morlune
