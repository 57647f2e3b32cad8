/*
 * Prints the session list once and keeps the sessions it is made from. Records read from the
 * folder, or handed to `take`, land in one map keyed by record name; `recorded` lends pointers
 * into it, which are grouped and rendered as JSON or as text fitted to standard output. Reading
 * must come before printing, since `printList` shows just what the map already holds.
 */
#include "ListOnce.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

#include "ListJson.h"
#include "contract/WholeWrite.h"

namespace morlune::tray_app {

namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

Screen screenNow() {
    Screen screen;
    screen.terminal = ::isatty(STDOUT_FILENO);
    winsize size{};
    // A terminal that reports zero columns falls through to COLUMNS, as a pipe does, and its
    // height stays 0.
    if (screen.terminal && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        screen.width = size.ws_col;
        screen.height = size.ws_row;
        return screen;
    }
    if (const char* columns = std::getenv("COLUMNS")) {
        char* end = nullptr;
        const long value = std::strtol(columns, &end, 10);
        // The whole value must be a number from 1 to 10000: "120" sets the width, while "120x" or
        // "0" leaves it at 80.
        if (end != columns && *end == '\0' && value > 0 && value <= 10000) screen.width = value;
    }
    return screen;
}

ListLook lookOn(const Screen& screen, Language language) {
    const char* term = std::getenv("TERM");
    return {screen.width,
            screen.terminal && !isSet("NO_COLOR") && !(term && std::string_view(term) == "dumb"),
            language};
}

std::string textOf(const std::vector<ListedMachine>& machines, Clock::time_point now,
                   const Screen& screen, Language language) {
    const ListLook look = lookOn(screen, language);
    std::string text;
    for (const std::string& line : listLines(machines, now, look)) text += line + "\n";
    return text;
}

bool writeAll(std::string_view bytes) {
    return writeWhole(STDOUT_FILENO, bytes);
}

bool ListedSessions::read(const FolderChanges& changes) {
    bool changed = false;
    folder_.read(changes, [&](std::vector<RecordUpdate> updates) {
        // `take` stands left of `||` so that it runs for every batch; the other way round, batches
        // after the first change would be dropped.
        changed = take(std::move(updates)) || changed;
        return true;
    });
    return changed;
}

bool ListedSessions::take(std::vector<RecordUpdate> updates) {
    for (auto& update : updates) {
        // An update without a session removes its record.
        if (update.session)
            byRecord_[update.name] = std::move(*update.session);
        else
            byRecord_.erase(update.name);
    }
    return !updates.empty();
}

void ListedSessions::keepOnly(const std::function<bool(const std::string& host)>& followed) {
    std::erase_if(byRecord_, [&](const auto& entry) {
        // Sessions with an empty host are this machine's and stay, whatever `followed` says.
        return !entry.second.host.empty() && !followed(entry.second.host);
    });
}

// The pointers lead into `byRecord_` and hold until `take` or `keepOnly` erases their entry.
std::vector<RecordedSession> ListedSessions::recorded() const {
    std::vector<RecordedSession> all;
    all.reserve(byRecord_.size());
    for (const auto& [record, session] : byRecord_) all.push_back({&record, &session});
    return all;
}

int printList(const ListedSessions& sessions, const std::vector<HostStanding>& standings,
              ListOptions options, Language language) {
    const auto recorded = sessions.recorded();
    // One moment serves both the grouping and the ages, so the two agree.
    const auto now = Clock::now();
    const auto machines = listMachines(recorded, now, standings);
    writeAll(options.json ? listDocument(machines) + "\n"
                          : textOf(machines, now, screenNow(), language));
    return 0;
}

}  // namespace morlune::tray_app
