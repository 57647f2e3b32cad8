#pragma once

// Where the status hook records each session and the app reads them: <home>/.claude/morlune.

#include <filesystem>

namespace morlune::state {

inline constexpr const char* agentFolderName = ".claude";
inline constexpr const char* folderName = "morlune";

inline std::filesystem::path folderIn(const std::filesystem::path& home) {
    return home / agentFolderName / folderName;
}

}  // namespace morlune::state
