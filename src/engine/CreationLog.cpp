/*
 * Forwards each change to the wrapped system and records which paths came into being through it.
 * The missing paths have to be listed before the call and checked again after it; listed
 * afterwards, the new ones would already exist.
 */
#include "engine/CreationLog.h"

namespace morlune {

// Walks up from the item until something exists: with root /r, path /r/a/b/c and /r/a present, it
// gives /r/a/b/c and /r/a/b. The root itself and paths outside it give an empty list.
std::vector<fs::path> CreationLog::missing(const fs::path& path) {
    std::vector<fs::path> absent;
    const fs::path relative = path.lexically_normal().lexically_relative(root_);
    if (relative.empty() || relative == "." || *relative.begin() == "..") return absent;
    for (fs::path item = root_ / relative; item != root_ && !exists(item);
         item = item.parent_path())
        absent.push_back(item);
    return absent;
}

Status CreationLog::note(Status outcome, const std::vector<fs::path>& candidates) {
    // The outcome is not consulted here, so folders that a failed operation left behind are noted
    // too.
    for (const auto& item : candidates)
        if (exists(item)) created_.insert(item);
    return outcome;
}

Status CreationLog::makeFolder(const fs::path& path) {
    const auto candidates = missing(path);
    return note(SystemWrapper::makeFolder(path), candidates);
}

Status CreationLog::copy(const fs::path& from, const fs::path& to) {
    const auto candidates = missing(to);
    return note(SystemWrapper::copy(from, to), candidates);
}

Status CreationLog::move(const fs::path& from, const fs::path& to) {
    const auto candidates = missing(to);
    return note(SystemWrapper::move(from, to), candidates);
}

Status CreationLog::writeFileAtomically(const fs::path& path, const std::string& bytes) {
    const auto candidates = missing(path);
    return note(SystemWrapper::writeFileAtomically(path, bytes), candidates);
}

Status CreationLog::replaceFile(const fs::path& path, const std::string& bytes, fs::perms mode) {
    const auto candidates = missing(path);
    return note(SystemWrapper::replaceFile(path, bytes, mode), candidates);
}

}  // namespace morlune
