#pragma once

#include <filesystem>

namespace morlune {

// True when `path` lies strictly inside `folder`, both as written (not looked up).
inline bool isBelow(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const std::filesystem::path relative = path.lexically_relative(folder);
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

}  // namespace morlune
