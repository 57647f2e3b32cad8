/*
 * Merges the hook rows into a copy of a loaded config document and saves that copy over the file,
 * comparing it with the document as loaded to decide whether the original bytes must be copied
 * aside first.
 */
#include "steps/hooks/ConfigRewrite.h"

namespace morlune {

Status rewriteConfig(System& system, const fs::path& at, const ConfigDocument& loaded,
                     const nlohmann::json& after, const std::set<std::string>& ownCommands) {
    const bool losesSomething =
        !loaded.exactNumbers || dropsMoreThanOwnEntries(loaded.root, after, ownCommands);
    // An empty file has nothing to copy. A failed copy returns before saveConfig runs, so the
    // config file still holds what was read.
    if (losesSomething && !loaded.bytes.empty()) {
        if (const auto backup = backUpConfig(system, at, loaded.bytes); !backup.ok())
            return backup.status();
    }
    return saveConfig(system, at, after);
}

Result<std::optional<Text>> wireConfig(System& system, const fs::path& at,
                                       const std::vector<HookRow>& rows, const std::string& command,
                                       const std::set<std::string>& ownCommands,
                                       const agents::TimeLimit& limit) {
    Result<ConfigDocument> loaded = loadConfig(system, at);
    if (!loaded.ok()) return loaded.status();
    const ConfigDocument& document = loaded.value();
    // A copy, since rewriteConfig still needs the root as loaded for its comparison.
    nlohmann::json merged = document.root;
    merged["hooks"] = mergeWiring(hookTableOf(document.root), rows, command, limit);
    if (Status saved = rewriteConfig(system, at, document, merged, ownCommands); !saved.ok())
        return saved;
    return document.backupNote;
}

}  // namespace morlune
