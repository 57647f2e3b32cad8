#include "engine/InstallRecord.h"

#include "engine/Json.h"

namespace morlune {

namespace {

// A path of the record file: relative, and never climbing out of the home folder.
bool isInsideHome(const fs::path& relative) {
    if (relative.empty() || relative.is_absolute()) return false;
    for (const auto& part : relative)
        if (part == ".." || part == ".") return false;
    return true;
}

// What is at `path` holds nothing: an empty folder, or a plain file that is an empty JSON object
// or array, as unwiring leaves a config file that held only our entries.
bool holdsNothing(System& system, const fs::path& path) {
    if (const auto names = system.list(path); names.ok()) return names.value().empty();
    if (!system.isPlainFile(path)) return false;
    const auto bytes = system.readFile(path);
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

std::optional<InstallRecord> InstallRecord::load(System& system, const InstallPaths& paths) {
    const auto bytes = system.readFile(location(paths));
    if (!bytes.ok()) return std::nullopt;
    const auto document = parseJson(bytes.value());
    if (!document || !document->is_object()) return std::nullopt;
    const auto created = document->find("created");
    if (created == document->end() || !created->is_array()) return std::nullopt;
    InstallRecord record;
    for (const auto& entry : *created) {
        if (!entry.is_string()) continue;
        const fs::path relative = entry.get<std::string>();
        if (isInsideHome(relative)) record.created_.insert(paths.home / relative);
    }
    return record;
}

Status InstallRecord::save(System& system, const InstallPaths& paths) {
    // The folder first: after an uninstall that swept it, it is among what the record holds.
    if (Status made = system.makeFolder(location(paths).parent_path()); !made.ok()) return made;
    std::erase_if(created_, [&](const fs::path& path) { return !system.exists(path); });
    return saveAhead(system, paths);
}

Status InstallRecord::saveAhead(System& system, const InstallPaths& paths) const {
    if (Status made = system.makeFolder(location(paths).parent_path()); !made.ok()) return made;
    nlohmann::json created = nlohmann::json::array();
    for (const auto& path : created_)
        created.push_back(path.lexically_relative(paths.home).string());
    // A reinstall that created nothing leaves the record as it was, its time included.
    return writeJsonFile(system, location(paths), {{"created", std::move(created)}}, 2);
}

void InstallRecord::sweep(System& system, const InstallPaths& paths) const {
    // A folder sorts before everything in it.
    const auto sweepOnce = [&] {
        for (auto path = created_.rbegin(); path != created_.rend(); ++path)
            if (system.exists(*path) && holdsNothing(system, *path))
                (void)system.remove(*path, paths.home);
    };
    sweepOnce();
    if (system.exists(location(paths))) (void)system.remove(location(paths), paths.home);
    sweepOnce();
}

}  // namespace morlune
