#include "wiring/ConfigDocument.h"

#include <time.h>

#include <cerrno>

#include "engine/Json.h"
#include "engine/Lang.h"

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

Result<ConfigDocument> loadConfig(System& system, const fs::path& at) {
    Result<std::string> read = system.readFile(at);
    if (!read.ok()) {
        if (holdsNothing(read.status())) return ConfigDocument{};
        return read.status();
    }
    const std::string& bytes = read.value();
    if (bytes.empty()) return ConfigDocument{};
    if (auto root = parseJson(bytes); root && root->is_object())
        return ConfigDocument{std::move(*root), std::nullopt};

    const std::string name = at.filename().string();
    const std::string backupName = name + ".bak-" + backupStamp(system.now());
    const fs::path backup = at.parent_path() / backupName;
    // A backup of this moment is there already: it holds the file as it was a second ago.
    if (!system.exists(backup)) {
        // The copy is made from the bytes just read, not by copying the path: were the file a
        // link, the copy would be a link too and the rebuild would overwrite what it points at.
        // Its mode is private, as the user's settings may hold secrets.
        Status copied = system.writeFileAtomically(backup, bytes);
        if (copied.ok())
            copied = system.setMode(backup, fs::perms::owner_read | fs::perms::owner_write);
        if (!copied.ok()) return copied;
    }
    return ConfigDocument{nlohmann::json::object(),
                          L("原 " + name + " 无法解析，已备份为 " + backupName + " 后重建",
                            name + " was unreadable — backed up as " + backupName + ", rebuilt")};
}

std::optional<std::string> serialiseConfig(const nlohmann::json& root) {
    auto text = serialiseJson(root, 2);
    if (text) *text += "\n";
    return text;
}

Status saveConfig(System& system, const fs::path& at, const nlohmann::json& root) {
    const auto bytes = serialiseConfig(root);
    if (!bytes) return Status::fromErrno(EILSEQ, at.string());
    return system.writeFileAtomically(at, *bytes);
}

}  // namespace morlune
