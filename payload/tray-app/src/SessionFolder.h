#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "FolderChanges.h"
#include "Session.h"
#include "contract/RecordFile.h"

namespace morlune::tray_app {

// What one record now says: the session it holds, or none when it is gone or no session.
struct RecordUpdate {
    std::string name;  // the record's file name
    std::optional<Session> session;
};

// The records of a folder as last read, so that a change costs in proportion to its size: a
// record whose name, inode, size and modification time are as last read is not read again.
class SessionFolder {
  public:
    explicit SessionFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // Reads what `changes` names (or every record), handing the news to `deliver` in batches of
    // at most `batch`, and only records that changed; `deliver` returns false to stop reading. A
    // record that cannot be a session (not a regular file, larger than `largestRecord`, not a JSON
    // object) counts as none; one with missing or wrongly typed fields is kept with what it does
    // say. Never blocks on a file that is not a regular one.
    using Deliver = std::function<bool(std::vector<RecordUpdate>)>;
    void read(const FolderChanges& changes, const Deliver& deliver, size_t batch = 500);

  private:
    struct Fingerprint {
        ino_t inode;
        off_t size;
        timespec modified;
        bool operator==(const Fingerprint&) const;
        static Fingerprint of(const struct stat& info);
    };
    // What the record `name` of the folder open as `folder` says now, when that is news.
    std::optional<RecordUpdate> readName(int folder, const std::string& name);

    std::filesystem::path folder_;
    std::unordered_map<std::string, Fingerprint> known_;
};

// The sessions recorded in `folder`, one `<session>.json` each, in no particular order. A missing
// folder has none; records that cannot be a session are skipped.
std::vector<Session> readSessionFolder(const std::filesystem::path& folder);

// The session that one record's text describes, or none when it is not a JSON object. `fileName`
// stands in for a missing session id and `written`, when the file was written, for a missing or
// unreadable time and for one later than that.
std::optional<Session> parseSession(std::string_view text, const std::string& fileName,
                                    Clock::time_point written);

// The agent as its records name it ("claude-code", "codex"); "" for one they do not name.
std::string agentKey(const std::string& name);

// Removes the record `name` from `folder` when what it says now still passes `stillOver`: the hook
// may have written it again since it was read. Only a regular file is removed, never what a link
// of that name leads to. True when it was removed.
bool forgetRecord(const std::filesystem::path& folder, const std::string& name,
                  const std::function<bool(const Session&)>& stillOver);

using state::largestRecord;

}  // namespace morlune::tray_app
