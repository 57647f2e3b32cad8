#include "domain/InstallRecord.h"

#include "domain/BookkeepingFile.h"
#include "domain/Json.h"

namespace morlune {

namespace {

// The tree of `paths.ownTrees()` that `path` lies below, or is when it is a base folder outside
// the home; the home when none.
fs::path treeOf(const fs::path& path, const InstallPaths& paths) {
    for (const auto& tree : paths.ownTrees()) {
        const fs::path relative = path.lexically_relative(tree);
        if (!relative.empty() && (relative != "." || tree != paths.home) &&
            *relative.begin() != "..")
            return tree;
    }
    return paths.home;
}

// The folder a removal of `path` stays within: its tree, or for a base folder its parent.
fs::path removalWithin(const fs::path& path, const InstallPaths& paths) {
    const fs::path tree = treeOf(path, paths);
    return tree == path ? tree.parent_path() : tree;
}

// A path of the record file: relative to the home, or absolute at or below one of the desktop's
// base folders outside it, and never climbing out of either.
std::optional<fs::path> entryOf(const fs::path& written, const InstallPaths& paths) {
    if (written.empty()) return std::nullopt;
    for (const auto& part : written.relative_path())
        if (part == ".." || part == ".") return std::nullopt;
    if (!written.is_absolute()) return paths.home / written;
    for (const auto& tree : paths.ownTrees())
        if (tree != paths.home && treeOf(written, paths) == tree) return written;
    return std::nullopt;
}

// What is at `path` holds nothing: an empty folder, or a plain file that is an empty JSON object
// or array, as unwiring leaves a config file that held only our entries.
bool holdsNothing(Files& files, const fs::path& path) {
    if (const auto names = files.list(path); names.ok()) return names.value().empty();
    if (!files.isPlainFile(path)) return false;
    const auto bytes = files.readFile(path);
    if (!bytes.ok()) return false;
    const auto document = parseJson(bytes.value());
    return document && (document->is_object() || document->is_array()) && document->empty();
}

}  // namespace

fs::path InstallRecord::location(const InstallPaths& paths) {
    // Beside the agent's own files, where every install writes anyway; hidden, as nothing the
    // user reads.
    return paths.claudeDir() / ".morlune-install-record.json";
}

std::optional<InstallRecord> InstallRecord::load(Files& files, const InstallPaths& paths) {
    if (!files.isPlainFile(location(paths))) return std::nullopt;
    const auto bytes = files.readFile(location(paths));
    if (!bytes.ok()) return std::nullopt;
    const auto document = parseJson(bytes.value());
    if (!document || !document->is_object()) return std::nullopt;
    const auto created = document->find("created");
    if (created == document->end() || !created->is_array()) return std::nullopt;
    InstallRecord record;
    for (const auto& entry : *created) {
        if (!entry.is_string()) continue;
        if (const auto path = entryOf(entry.get<std::string>(), paths))
            record.created_.insert(*path);
    }
    // Folders as the writers named them, links and all: only our temporary files are ever
    // taken from them.
    if (const auto writtenIn = document->find("writtenIn");
        writtenIn != document->end() && writtenIn->is_array())
        for (const auto& entry : *writtenIn)
            if (entry.is_string() && fs::path(entry.get<std::string>()).is_absolute())
                record.writtenIn_.insert(entry.get<std::string>());
    return record;
}

Status InstallRecord::save(Files& files, const InstallPaths& paths) {
    // The folder first: after an uninstall that swept it, it is among what the record holds.
    if (Status made = files.makeFolder(location(paths).parent_path()); !made.ok()) return made;
    std::erase_if(created_, [&](const fs::path& path) { return !files.exists(path); });
    return saveAhead(files, paths);
}

Status InstallRecord::saveAhead(Files& files, const InstallPaths& paths) const {
    if (Status ours = bookkeepingFileAt(files, location(paths)); !ours.ok()) return ours;
    if (Status made = files.makeFolder(location(paths).parent_path()); !made.ok()) return made;
    nlohmann::json created = nlohmann::json::array();
    for (const auto& path : created_)
        created.push_back(treeOf(path, paths) == paths.home
                              ? path.lexically_relative(paths.home).string()
                              : path.string());
    nlohmann::json document = {{"created", std::move(created)}};
    if (!writtenIn_.empty()) {
        auto& writtenIn = document["writtenIn"] = nlohmann::json::array();
        for (const auto& folder : writtenIn_) writtenIn.push_back(folder.string());
    }
    // A reinstall that created nothing leaves the record as it was, its time included.
    return writeJsonFile(files, location(paths), document, 2);
}

void InstallRecord::sweep(Files& files, const InstallPaths& paths) const {
    // A folder sorts before everything in it.
    const auto sweepOnce = [&] {
        for (auto path = created_.rbegin(); path != created_.rend(); ++path)
            if (files.exists(*path) && holdsNothing(files, *path))
                (void)files.remove(*path, removalWithin(*path, paths));
    };
    sweepOnce();
    if (files.isPlainFile(location(paths))) (void)files.remove(location(paths), paths.home);
    sweepOnce();
}

}  // namespace morlune
