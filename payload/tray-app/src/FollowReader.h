#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "SessionFolder.h"

namespace morlune::tray_app {

// Reads the follow stream of another machine's recorder (contract/FollowStream.h), which is no
// more to be trusted than a folder someone else writes: a line longer than `follow::longestLine`
// is dropped as it comes, without being kept; a line that is not UTF-8 JSON of the known shape,
// or whose record's name is not a record's, is skipped; control characters reach the sessions
// only as the app shows every record's text, made harmless where it is shown. It knows at most
// `mostRecords` records of the host; further ones are skipped.
class FollowReader {
  public:
    explicit FollowReader(std::string host) : host_(std::move(host)) {}

    // A new stream begins (a new connection): until its "current" line, every record known from
    // the last one is in doubt, and those it does not tell again are then gone.
    void restart();

    // What the next bytes of the stream say: the records that came, changed or went, each
    // session marked with the host, each record named `<host>/<name>` so that it never meets a
    // record of this machine (whose names hold no "/"). `now` stands in for a record's missing
    // or later time.
    std::vector<RecordUpdate> take(std::string_view bytes, Clock::time_point now);

    // The stream told every record there was: it is current.
    bool isCurrent() const { return current_; }

    // The records known, by name.
    size_t size() const { return known_.size(); }

  private:
    void takeLine(std::string_view line, Clock::time_point now, std::vector<RecordUpdate>& news);

    std::string host_;
    std::string line_;
    bool dropping_ = false;  // the line under way is too long: dropped up to its end
    bool current_ = false;
    // Each record known, and whether the present stream told it yet.
    std::unordered_map<std::string, bool> known_;
};

// A host knows at most this many records: a host that sends more is not believed.
inline constexpr size_t mostRecords = 10'000;

}  // namespace morlune::tray_app
