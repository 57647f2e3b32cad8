#pragma once

#include <cstddef>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace morlune::test {

// The hook entries in the agent config `document` that run one of `commands`, wherever the agent
// would run them: in an event's list of groups, in a group's list of entries, each a list of
// objects. The same text anywhere else, even a command of ours, is the user's.
inline std::size_t entriesRunning(const nlohmann::json& document,
                                  const std::set<std::string>& commands) {
    const auto isListOfObjects = [](const nlohmann::json& value) {
        if (!value.is_array()) return false;
        for (const auto& element : value)
            if (!element.is_object()) return false;
        return true;
    };
    std::size_t found = 0;
    if (!document.is_object()) return 0;
    const auto table = document.find("hooks");
    if (table == document.end() || !table->is_object()) return 0;
    for (const auto& groups : *table) {
        if (!isListOfObjects(groups)) continue;
        for (const auto& group : groups) {
            const auto entries = group.find("hooks");
            if (entries == group.end() || !isListOfObjects(*entries)) continue;
            for (const auto& entry : *entries) {
                const auto command = entry.find("command");
                if (command != entry.end() && command->is_string() &&
                    commands.contains(command->get<std::string>()))
                    ++found;
            }
        }
    }
    return found;
}

}  // namespace morlune::test
