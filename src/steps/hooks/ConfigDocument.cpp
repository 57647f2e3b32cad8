#include "steps/hooks/ConfigDocument.h"

#include <time.h>

#include <cerrno>

#include "domain/Json.h"
#include "texts/Catalogue.h"

namespace morlune {

namespace {

// Reading a file that is not there, or a folder, means there is nothing of the user's to keep.
bool holdsNothing(const Status& read) {
    return read.osError() == ENOENT || read.osError() == ENOTDIR || read.osError() == EISDIR;
}

// The moment in UTC, as an ISO 8601 date-time with "-" for ":" so that it can stand in a file name.
std::string backupStamp(std::chrono::system_clock::time_point moment) {
    const time_t seconds = std::chrono::system_clock::to_time_t(moment);
    tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    strftime(stamp, sizeof stamp, "%Y-%m-%dT%H-%M-%SZ", &utc);
    return stamp;
}

}  // namespace

Result<std::string> backUpConfig(System& system, const fs::path& at, const std::string& bytes) {
    const std::string name = at.filename().string() + ".bak-" + backupStamp(system.now());
    // A name already taken holds some other moment's file: a new copy never replaces it.
    for (int counter = 1; counter <= 100; ++counter) {
        const std::string backupName = counter == 1 ? name : name + "-" + std::to_string(counter);
        // Made from the bytes just read, not by copying the path: were the file a link, the copy
        // would be a link too, and the rewrite would change what it points at.
        Status written = system.writeNewFile(at.parent_path() / backupName, bytes);
        if (written.ok()) return backupName;
        if (written.osError() != EEXIST) return written;
    }
    return Status::fromErrno(EEXIST, (at.parent_path() / name).string());
}

Result<ConfigDocument> loadConfig(System& system, const fs::path& at) {
    Result<std::string> read = system.readFile(at);
    if (!read.ok()) {
        if (holdsNothing(read.status())) return ConfigDocument{};
        return read.status();
    }
    std::string& bytes = read.value();
    if (bytes.empty()) return ConfigDocument{};
    if (auto root = parseJson(bytes); root && root->is_object()) {
        const bool exact = writesBackExactly(bytes);
        return ConfigDocument{std::move(*root), std::nullopt, std::move(bytes), exact};
    }

    const std::string name = at.filename().string();
    const Result<std::string> backup = backUpConfig(system, at, bytes);
    if (!backup.ok()) return backup.status();
    const std::string& backupName = backup.value();
    return ConfigDocument{
        nlohmann::json::object(), texts::hooks::rebuiltConfig(name, backupName), {}, true};
}

Status saveConfig(System& system, const fs::path& at, const nlohmann::json& root) {
    return writeJsonFile(system, at, root, 2);
}

}  // namespace morlune
