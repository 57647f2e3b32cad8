/*
 * Saves a changed config, first setting the bytes as read aside if the rewrite would lose
 * something; an empty file has nothing to lose and is saved without a copy.
 */
#include "wiring/ConfigRewrite.h"

#include "wiring/HookTable.h"

namespace morlune {

Status rewriteConfig(System& system, const fs::path& at, const ConfigDocument& loaded,
                     const nlohmann::json& after, const std::set<std::string>& ownCommands) {
    const bool losesSomething =
        !loaded.exactNumbers || dropsMoreThanOwnEntries(loaded.root, after, ownCommands);
    if (losesSomething && !loaded.bytes.empty()) {
        if (const auto backup = backUpConfig(system, at, loaded.bytes); !backup.ok())
            return backup.status();
    }
    return saveConfig(system, at, after);
}

}  // namespace morlune
