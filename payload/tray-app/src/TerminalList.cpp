#include "TerminalList.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "FolderEvents.h"
#include "ListJson.h"
#include "ListText.h"
#include "SessionFolder.h"
#include "TerminalText.h"
#include "Texts.h"

namespace morlune::tray_app {

namespace {

// Enough for a rename into the folder to show within a tenth of a second, a burst still drawn once.
constexpr int settleMilliseconds = 20;
using Steady = std::chrono::steady_clock;
// The terminal's screen of its own, and the cursor hidden while on it; and back.
constexpr std::string_view enterScreen = "\x1b[?1049h\x1b[?25l";
constexpr std::string_view leaveScreen = "\x1b[?25h\x1b[?1049l";

bool writeAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

struct Screen {
    bool terminal = false;
    size_t width = 80;
    size_t height = 0;  // 0: as many lines as there are
};

// The terminal's size; elsewhere COLUMNS, else 80 columns.
Screen screenNow() {
    Screen screen;
    screen.terminal = ::isatty(STDOUT_FILENO);
    winsize size{};
    if (screen.terminal && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        screen.width = size.ws_col;
        screen.height = size.ws_row;
        return screen;
    }
    if (const char* columns = std::getenv("COLUMNS")) {
        char* end = nullptr;
        const long value = std::strtol(columns, &end, 10);
        if (end != columns && *end == '\0' && value > 0 && value <= 10000) screen.width = value;
    }
    return screen;
}

// The sessions of the folder as last read, by record.
class Sessions {
  public:
    explicit Sessions(const std::filesystem::path& folder) : folder_(folder) {}

    // Reads what `changes` names; true when anything that is shown changed.
    bool read(const FolderChanges& changes) {
        bool changed = false;
        folder_.read(changes, [&](std::vector<RecordUpdate> updates) {
            for (auto& update : updates) {
                changed = true;
                if (update.session)
                    byRecord_[update.name] = std::move(*update.session);
                else
                    byRecord_.erase(update.name);
            }
            return true;
        });
        return changed;
    }

    std::vector<RecordedSession> recorded() const {
        std::vector<RecordedSession> all;
        all.reserve(byRecord_.size());
        for (const auto& [record, session] : byRecord_) all.push_back({&record, &session});
        return all;
    }

  private:
    SessionFolder folder_;
    std::map<std::string, Session> byRecord_;
};

// Colour on a terminal that shows it, unless the user said no (https://no-color.org).
ListLook lookOn(const Screen& screen, Language language) {
    const char* term = std::getenv("TERM");
    return {screen.width,
            screen.terminal && !isSet("NO_COLOR") && !(term && std::string_view(term) == "dumb"),
            language};
}

std::string textOf(const std::vector<ListGroup>& groups, Clock::time_point now,
                   const Screen& screen, Language language) {
    const ListLook look = lookOn(screen, language);
    std::string text;
    for (const std::string& line : listLines(groups, now, look)) text += line + "\n";
    return text;
}

// One frame of the list drawn over the last, no taller than the screen.
std::string frameOf(const std::vector<ListGroup>& groups, Clock::time_point now,
                    const Screen& screen, Language language) {
    auto lines = listLines(groups, now, lookOn(screen, language));
    if (screen.height > 0 && lines.size() > screen.height) {
        const size_t hidden = lines.size() - (screen.height - 1);
        lines.resize(screen.height - 1);
        lines.push_back(cutToCells(texts::more(hidden, language), screen.width));
    }
    std::string frame = "\x1b[H";
    for (size_t i = 0; i < lines.size(); ++i)
        frame += lines[i] + (i + 1 < lines.size() ? "\x1b[K\n" : "\x1b[K");
    return frame + "\x1b[J";
}

// How long until an age shown changes ("2 min ago" turns "3 min ago", a session turns stale):
// the list is drawn again then, and not before.
std::optional<Clock::duration> untilAgesChange(const std::vector<RecordedSession>& sessions,
                                               Clock::time_point now) {
    using namespace std::chrono;
    std::optional<Clock::duration> soonest;
    for (const RecordedSession& recorded : sessions) {
        const auto elapsed = std::max(Clock::duration::zero(), now - recorded.session->changed);
        const Clock::duration step = elapsed < hours(1)    ? Clock::duration(minutes(1))
                                     : elapsed < hours(24) ? Clock::duration(hours(1))
                                                           : Clock::duration(hours(24));
        Clock::duration next = step - elapsed % step;
        if (elapsed < staleAfter) next = std::min<Clock::duration>(next, staleAfter - elapsed);
        soonest = std::min(soonest.value_or(next), next);
    }
    return soonest;
}

// Signals reach the event loop through a pipe: a handler may do little more than write.
int signalPipe[2] = {-1, -1};

void onSignal(int number) {
    const int saved = errno;
    const char byte = static_cast<char>(number);
    (void)!::write(signalPipe[1], &byte, 1);
    errno = saved;
}

// Milliseconds from `now` until `deadline` for poll(), rounded up; -1 for none. At most a day.
int pollTimeout(std::optional<Steady::time_point> deadline, Steady::time_point now) {
    if (!deadline) return -1;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now).count();
    return int(std::clamp<long long>(wait, 0, 24 * 3600 * 1000));
}

int watch(const std::filesystem::path& folder, ListOptions options, Language language) {
    Screen screen = screenNow();
    const bool inPlace = screen.terminal && !options.json;
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return 1;
    struct sigaction action {};
    action.sa_handler = onSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGWINCH})
        ::sigaction(number, &action, nullptr);
    // A reader that went away ends the watch at the next write, not with the signal.
    ::signal(SIGPIPE, SIG_IGN);

    Sessions sessions(folder);
    FolderEvents events(folder);
    FolderChanges pending;
    // When the changes told so far are read, and when an age shown next changes.
    std::optional<Steady::time_point> settled, agesChange;
    // Draws the list as it stands; false once no one reads it any more.
    const auto show = [&] {
        const auto recorded = sessions.recorded();
        const auto now = Clock::now();
        const auto groups = listSessions(recorded, now);
        std::string output;
        if (options.json)
            output = listDocument(groups) + "\n";
        else if (inPlace)
            output = frameOf(groups, now, screen, language);
        else
            output = textOf(groups, now, screen, language) + "\n";
        agesChange.reset();
        if (!options.json)
            if (const auto wait = untilAgesChange(recorded, now))
                agesChange = Steady::now() + std::chrono::ceil<std::chrono::milliseconds>(*wait) +
                             std::chrono::milliseconds(1);
        return writeAll(output);
    };

    if (inPlace) writeAll(enterScreen);
    sessions.read({.everything = true, .names = {}});
    bool watching = show();
    while (watching) {
        pollfd waited[] = {{events.descriptor(), POLLIN, 0}, {signalPipe[0], POLLIN, 0}};
        const auto next = settled && agesChange ? std::min(*settled, *agesChange)
                                                : (settled ? settled : agesChange);
        if (::poll(waited, 2, pollTimeout(next, Steady::now())) < 0 && errno != EINTR) break;
        if (waited[0].revents & POLLIN) {
            events.readInto(pending);
            if (!pending.empty() && !settled)
                settled = Steady::now() + std::chrono::milliseconds(settleMilliseconds);
        }
        bool redraw = false;
        char number;
        while (::read(signalPipe[0], &number, 1) == 1) {
            if (number != SIGWINCH) {
                watching = false;
            } else if (inPlace) {
                screen = screenNow();
                redraw = true;
            }
        }
        const auto now = Steady::now();
        if (settled && now >= *settled) {
            settled.reset();
            redraw = sessions.read(std::exchange(pending, {})) || redraw;
        }
        if (agesChange && now >= *agesChange) redraw = true;
        if (watching && redraw) watching = show();
    }
    if (inPlace) writeAll(leaveScreen);
    return 0;
}

}  // namespace

int runList(const std::filesystem::path& folder, ListOptions options, Language language) {
    if (options.watch) return watch(folder, options, language);
    Sessions sessions(folder);
    sessions.read({.everything = true, .names = {}});
    const auto recorded = sessions.recorded();
    const auto now = Clock::now();
    const auto groups = listSessions(recorded, now);
    writeAll(options.json ? listDocument(groups) + "\n"
                          : textOf(groups, now, screenNow(), language));
    return 0;
}

}  // namespace morlune::tray_app
