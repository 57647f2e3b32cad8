#include "SessionFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <utility>

#include "contract/Agents.h"
#include "contract/Descriptor.h"
#include "contract/RecordFile.h"

namespace morlune::tray_app {

namespace fs = std::filesystem;
using state::isRecordName;
using state::readRecordFile;

namespace {

std::string stringField(const nlohmann::json& record, const char* key) {
    const auto value = record.find(key);
    return value != record.end() && value->is_string() ? value->get<std::string>() : "";
}

SessionState stateNamed(const std::string& name) {
    if (name == "session-start") return SessionState::started;
    if (name == "working") return SessionState::working;
    if (name == "done") return SessionState::done;
    if (name == "needs") return SessionState::needs;
    return SessionState::unknown;
}

std::string agentNamed(const std::string& id) {
    const agents::Agent* agent = agents::byId(id);
    return agent ? std::string(agent->name) : "";
}

// The hook's `date -u +%Y-%m-%dT%H:%M:%SZ`, with fractions of a second allowed.
std::optional<Clock::time_point> parseUtcTime(const std::string& text) {
    std::tm fields{};
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &fields.tm_year, &fields.tm_mon,
                    &fields.tm_mday, &fields.tm_hour, &fields.tm_min, &fields.tm_sec,
                    &consumed) != 6 ||
        consumed != 19)
        return std::nullopt;
    size_t rest = 19;
    if (rest < text.size() && text[rest] == '.') {
        ++rest;
        while (rest < text.size() && std::isdigit(static_cast<unsigned char>(text[rest]))) ++rest;
    }
    if (text.substr(rest) != "Z") return std::nullopt;
    // The clock counts nanoseconds and ends in 2262.
    if (fields.tm_year < 1970 || fields.tm_year > 2200 || fields.tm_mon < 1 || fields.tm_mon > 12 ||
        fields.tm_mday < 1 || fields.tm_mday > 31 || fields.tm_hour > 23 || fields.tm_min > 59 ||
        fields.tm_sec > 60)
        return std::nullopt;
    fields.tm_year -= 1900;
    fields.tm_mon -= 1;
    return Clock::from_time_t(timegm(&fields));
}

// The names of the records in the folder open as `folder`, none where it is not open.
std::vector<std::string> recordNamesIn(int folder) {
    std::vector<std::string> names;
    const int listed = folder >= 0 ? ::fcntl(folder, F_DUPFD_CLOEXEC, 0) : -1;
    DIR* listing = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!listing) {
        if (listed >= 0) ::close(listed);
        return names;
    }
    while (const dirent* entry = ::readdir(listing))
        if (isRecordName(entry->d_name)) names.emplace_back(entry->d_name);
    ::closedir(listing);
    return names;
}

}  // namespace

std::string agentKey(const std::string& name) {
    for (const agents::Agent& agent : agents::all)
        if (agent.name == name) return std::string(agent.id);
    return "";
}

std::optional<Session> parseSession(std::string_view text, const std::string& fileName,
                                    Clock::time_point written) {
    const auto record = nlohmann::json::parse(text, nullptr, false);
    if (!record.is_object()) return std::nullopt;
    Session session;
    session.id = stringField(record, "session_id");
    if (session.id.empty()) session.id = fileName;
    std::string cwd = stringField(record, "cwd");
    while (cwd.size() > 1 && cwd.back() == '/') cwd.pop_back();
    session.project = fs::path(cwd).filename().string();
    if (session.project.empty()) session.project = cwd;
    session.folder = cwd;
    session.event = stringField(record, "event");
    session.agent = agentNamed(stringField(record, "agent"));
    session.prompt = stringField(record, "prompt");
    session.message = stringField(record, "message");
    session.state = stateNamed(stringField(record, "state"));
    // The hook takes the time just before it writes the file, so a later time is not to be
    // believed: it would keep the session at the top, and never stale, until that time came.
    session.changed =
        std::min(parseUtcTime(stringField(record, "time")).value_or(written), written);
    return session;
}

bool SessionFolder::Fingerprint::operator==(const Fingerprint& other) const {
    return inode == other.inode && size == other.size && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec;
}

SessionFolder::Fingerprint SessionFolder::Fingerprint::of(const struct stat& info) {
    return {info.st_ino, info.st_size, info.st_mtim};
}

std::optional<RecordUpdate> SessionFolder::readName(int folder, const std::string& name) {
    const auto known = known_.find(name);
    struct stat info {};
    const auto look = [&] {
        return isRecordName(name) &&
               ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    };
    // A record read before is read again only when it changed; a new one is opened at once,
    // and known by the file it opened.
    if (known != known_.end() && look() && known->second == Fingerprint::of(info))
        return std::nullopt;
    if (auto record = isRecordName(name) ? readRecordFile(folder, name.c_str()) : std::nullopt) {
        known_[name] = Fingerprint::of(record->info);
        const auto written = Clock::from_time_t(record->info.st_mtim.tv_sec);
        return RecordUpdate{name,
                            parseSession(record->text, fs::path(name).stem().string(), written)};
    }
    // Remembered as seen even when it is no session, so that it is not read again.
    if (look()) {
        known_[name] = Fingerprint::of(info);
        return RecordUpdate{name, std::nullopt};
    }
    if (known == known_.end()) return std::nullopt;
    known_.erase(known);
    return RecordUpdate{name, std::nullopt};
}

void SessionFolder::read(const FolderChanges& changes, const Deliver& deliver, size_t batch) {
    std::vector<RecordUpdate> updates;
    bool reading = true;
    // Each record looked up in the folder as opened once, not by its whole path; where the
    // folder is missing, every record known is gone.
    const Descriptor folder(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const auto take = [&](const std::string& name) {
        if (auto update = readName(folder.get(), name)) updates.push_back(std::move(*update));
        if (updates.size() >= batch) reading = deliver(std::exchange(updates, {}));
        return reading;
    };
    if (changes.everything) {
        std::vector<std::string> gone;
        for (const auto& [name, fingerprint] : known_) gone.push_back(name);
        for (const std::string& name : recordNamesIn(folder.get()))
            if (!take(name)) break;
        // Whatever is no longer listed is read as gone.
        for (size_t i = 0; reading && i < gone.size(); ++i) take(gone[i]);
    } else {
        for (auto name = changes.names.begin(); reading && name != changes.names.end(); ++name)
            take(*name);
    }
    if (!updates.empty()) deliver(std::move(updates));
}

bool forgetRecord(const fs::path& folder, const std::string& name,
                  const std::function<bool(const Session&)>& stillOver) {
    if (!isRecordName(name)) return false;
    const auto record = readRecordFile(AT_FDCWD, (folder / name).c_str());
    if (!record) return false;
    const auto session = parseSession(record->text, fs::path(name).stem().string(),
                                      Clock::from_time_t(record->info.st_mtim.tv_sec));
    return session && stillOver(*session) && ::unlink((folder / name).c_str()) == 0;
}

std::vector<Session> readSessionFolder(const fs::path& folder) {
    std::vector<Session> sessions;
    SessionFolder(folder).read({.everything = true, .names = {}},
                               [&](std::vector<RecordUpdate> updates) {
                                   for (auto& update : updates)
                                       if (update.session)
                                           sessions.push_back(std::move(*update.session));
                                   return true;
                               });
    return sessions;
}

}  // namespace morlune::tray_app
