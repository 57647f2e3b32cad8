/*
 * Recognises the installer's own files by a mark line and writes them only when they differ.
 */
#include "appstep/OwnFiles.h"

#include <sstream>

#include "install/SameContent.h"

namespace morlune {

// The whole line must match: a trailing space or carriage return makes it another line.
bool hasLine(const std::string& text, const std::string& line) {
    std::istringstream lines(text);
    for (std::string each; std::getline(lines, each);)
        if (each == line) return true;
    return false;
}

std::optional<std::string> ownFile(System& system, const fs::path& path,
                                   const std::string& markLine) {
    if (!system.isPlainFile(path)) return std::nullopt;
    auto text = system.readFile(path);
    if (!text.ok() || !hasLine(text.value(), markLine)) return std::nullopt;
    return std::move(text.value());
}

bool placeOwnFile(System& system, const fs::path& path, const std::string& text, fs::perms mode) {
    if (holdsAlready(system, path, text, mode)) return false;
    // The folder has to exist before the file is put in it. A failure of either returns false, as
    // an unchanged file does.
    return system.makeFolder(path.parent_path()).ok() && system.replaceFile(path, text, mode).ok();
}

}  // namespace morlune
