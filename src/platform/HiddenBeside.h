#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace morlune {

// `.<name><suffix>` in the folder of `path`: a hidden item beside it, for a copy or a file that
// is on its way in or out. Built by appending: GCC 12 warns falsely (-Wrestrict) at -O3 about
// "." + std::string.
inline std::filesystem::path hiddenBeside(const std::filesystem::path& path,
                                          std::string_view suffix) {
    std::string name = ".";
    name += path.filename().string();
    name += suffix;
    return path.parent_path() / name;
}

// What the writers add to `.<name>` for the file they write beside `name` and then rename into
// place, followed by six characters from mkstemp: a run killed mid-write leaves one behind.
inline constexpr std::string_view temporaryMark = ".tmp-";

}  // namespace morlune
