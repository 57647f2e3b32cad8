#include "SessionFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

namespace morlune::radar {

namespace fs = std::filesystem;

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

// The record's text and modification time, read without following a link and without waiting on
// a pipe or device that someone named *.json.
std::optional<std::pair<std::string, Clock::time_point>> readRecord(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::string text;
    bool usable = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                  static_cast<size_t>(info.st_size) <= largestRecord;
    if (usable) {
        // One byte more than allowed shows a file that grew past the limit since fstat.
        text.resize(largestRecord + 1);
        size_t filled = 0;
        ssize_t got;
        while (filled < text.size() &&
               ((got = ::read(fd, text.data() + filled, text.size() - filled)) > 0 ||
                (got < 0 && errno == EINTR)))
            if (got > 0) filled += got;
        text.resize(filled);
        usable = filled <= largestRecord;
    }
    ::close(fd);
    if (!usable) return std::nullopt;
    const auto written = Clock::from_time_t(info.st_mtim.tv_sec);
    return std::pair{std::move(text), written};
}

}  // namespace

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
    session.state = stateNamed(stringField(record, "state"));
    // The hook takes the time just before it writes the file, so a later time is not to be
    // believed: it would keep the session at the top, and never stale, until that time came.
    session.changed =
        std::min(parseUtcTime(stringField(record, "time")).value_or(written), written);
    return session;
}

std::vector<Session> readSessionFolder(const fs::path& folder) {
    std::vector<Session> sessions;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const fs::path& path = entry->path();
        const std::string name = path.filename().string();
        // The hook's half-written records are hidden files beside the real ones.
        if (name.starts_with(".") || path.extension() != ".json") continue;
        const auto record = readRecord(path);
        if (!record) continue;
        if (auto session = parseSession(record->first, path.stem().string(), record->second))
            sessions.push_back(std::move(*session));
    }
    return sessions;
}

}  // namespace morlune::radar
