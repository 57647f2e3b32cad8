/*
 * Cuts a stream of bytes into lines and turns them into record updates, keeping in `known_` which
 * records the host has told. `take` gathers bytes in `line_` across calls, and `takeLine` parses
 * each finished line. After `restart` the records stay known but unconfirmed, until the "current"
 * line removes those not told again.
 */
#include "FollowReader.h"

#include <nlohmann/json.hpp>

#include "contract/FollowStream.h"

namespace morlune::tray_app {

namespace {

using nlohmann::json;

std::string stringAt(const json& line, const char* key) {
    const auto value = line.find(key);
    return value != line.end() && value->is_string() ? value->get<std::string>() : "";
}

}  // namespace

void FollowReader::restart() {
    line_.clear();
    dropping_ = current_ = false;
    for (auto& [name, told] : known_) told = false;
}

std::vector<RecordUpdate> FollowReader::take(std::string_view bytes, Clock::time_point now) {
    std::vector<RecordUpdate> news;
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        const std::string_view part = bytes.substr(0, end);
        // `dropping_` holds until the newline even where a later part would fit, or the tail of a
        // long line would be read as a line of its own.
        if (!dropping_ && line_.size() + part.size() <= follow::longestLine)
            line_.append(part);
        else
            dropping_ = true, line_.clear();
        // The unfinished line stays in `line_` for the next call.
        if (end == std::string_view::npos) break;
        if (!dropping_) takeLine(line_, now, news);
        line_.clear();
        dropping_ = false;
        bytes.remove_prefix(end + 1);
    }
    return news;
}

void FollowReader::takeLine(std::string_view text, Clock::time_point now,
                            std::vector<RecordUpdate>& news) {
    // Strict: text that is not UTF-8 is no line.
    const json line = json::parse(text, nullptr, false);
    if (!line.is_object()) return;
    const auto version = line.find("v");
    if (version == line.end() || *version != follow::version) return;
    const std::string kind = stringAt(line, "kind");
    if (kind == "current") {
        current_ = true;
        for (auto known = known_.begin(); known != known_.end();) {
            if (known->second) {
                ++known;
                continue;
            }
            news.push_back({host_ + "/" + known->first, std::nullopt});
            known = known_.erase(known);
        }
        return;
    }
    const std::string name = stringAt(line, "name");
    if (!state::isRecordName(name) || name.size() > 255) return;
    const auto record = line.find("record");
    std::optional<Session> session;
    if (kind == "record" && record != line.end() && record->is_object())
        session = parseSession(record->dump(), name.substr(0, name.size() - 5), now);
    else if (kind != "removed")
        return;
    // A "record" line whose session does not parse arrives here with none, so a record known until
    // then goes, just as with "removed".
    const auto known = known_.find(name);
    if (session) {
        // The limit stops new names only: at `mostRecords`, known records still change and go.
        if (known == known_.end() && known_.size() >= mostRecords) return;
        known_[name] = true;
        session->host = host_;
        news.push_back({host_ + "/" + name, std::move(session)});
    } else if (known != known_.end()) {
        known_.erase(known);
        news.push_back({host_ + "/" + name, std::nullopt});
    }
}

}  // namespace morlune::tray_app
