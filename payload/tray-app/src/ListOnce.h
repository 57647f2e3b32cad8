#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine.h"
#include "Language.h"
#include "ListText.h"
#include "SessionFolder.h"

namespace morlune::tray_app {

// The terminal `morlune list` writes to: its width, and its height where it is one.
struct Screen {
    bool terminal = false;
    size_t width = 80;
    size_t height = 0;  // 0: as many lines as there are
};

// The terminal's size; elsewhere COLUMNS, else 80 columns.
Screen screenNow();

// Colour on a terminal that shows it, unless the user said no (https://no-color.org).
ListLook lookOn(const Screen& screen, Language language);

// The list as text for `screen`, each line ended.
std::string textOf(const std::vector<ListedMachine>& machines, Clock::time_point now,
                   const Screen& screen, Language language);

// Writes all of `bytes` to standard output; false when the reader went away.
bool writeAll(std::string_view bytes);

// The sessions of the folder and of the other machines as last read, by record.
class ListedSessions {
  public:
    explicit ListedSessions(const std::filesystem::path& folder) : folder_(folder) {}

    // Reads what `changes` names; true when anything that is shown changed.
    bool read(const FolderChanges& changes);
    // Takes what was read; true when there was anything.
    bool take(std::vector<RecordUpdate> updates);
    // Forgets the sessions of the machines no longer followed.
    void keepOnly(const std::function<bool(const std::string& host)>& followed);

    std::vector<RecordedSession> recorded() const;

  private:
    SessionFolder folder_;
    std::map<std::string, Session> byRecord_;
};

// `morlune list` printed once, with what `standings` says of the other machines; the sessions
// already read are in `sessions`. Returns the exit status, 0.
int printList(const ListedSessions& sessions, const std::vector<HostStanding>& standings,
              ListOptions options, Language language);

}  // namespace morlune::tray_app
