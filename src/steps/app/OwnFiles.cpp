/*
 * Recognises a marked file by one exact line, and gathers files in a queue that is handed over in
 * a single replacement call.
 */
#include "steps/app/OwnFiles.h"

#include <sstream>

#include "domain/SameContent.h"

namespace morlune {

bool hasLine(const std::string& text, const std::string& line) {
    std::istringstream lines(text);
    // The whole line must match: "A=true" is not found in "A=true " or "#A=true", but is found on
    // a last line without a newline.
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

bool OwnFilesToPlace::add(const fs::path& path, std::string text, fs::perms mode) {
    // False means either already up to date or not placeable; callers cannot tell which.
    if (holdsAlready(system_, path, text, mode) || !system_.makeFolder(path.parent_path()).ok())
        return false;
    // Left as it is, and the others placed all the same.
    if (system_.isPlainFile(path) && !system_.protection(path).ok()) return false;
    files_.push_back({.path = path, .bytes = std::move(text), .mode = mode});
    return true;
}

bool OwnFilesToPlace::place() {
    if (files_.empty()) return true;
    const bool placed = system_.replaceFiles(files_).ok();
    // Emptied after a failure too, so another attempt needs the files added again.
    files_.clear();
    return placed;
}

bool placeOwnFile(System& system, const fs::path& path, const std::string& text, fs::perms mode) {
    OwnFilesToPlace file(system);
    return file.add(path, text, mode) && file.place();
}

}  // namespace morlune
