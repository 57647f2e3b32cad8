#pragma once

#include <string>
#include <vector>

#include "Language.h"
#include "Session.h"

namespace morlune::tray_app {

// How a session stands for the user now, most urgent first.
enum class Standing { needs, working, done, started, unknown, stale };

// The tray icon's look: the most urgent standing at a glance.
enum class Look { quiet, idle, working, needs };

// A session not heard from for this long is no longer believed to be in its last state.
inline constexpr auto staleAfter = std::chrono::hours(12);

Standing standingOf(const Session& session, Clock::time_point now);
// `needs` beats `working`, which beats everything else that is current; no current session at
// all (none, or only stale ones) looks quiet.
Look lookOf(const std::vector<Session>& sessions, Clock::time_point now);

// The session's name fit for a menu or a notification: its project, else its id, without
// control characters and cut to a readable length.
std::string displayName(const Session& session);

// One session as a list shows it, its texts fit for a menu: no control characters, the name cut
// to a readable length.
struct SessionLine {
    std::string text;  // "project — state · 2 min ago"
    Standing standing;
    std::string name;            // "project"
    std::string state;           // "needs you"
    std::string folder;          // the full working folder, "" when not recorded
    std::string age;             // "2 min ago"
    std::string accessibleName;  // what a screen reader says: "project, needs you, 2 min ago"
    std::string path;            // the working folder as recorded, to open it

    bool operator==(const SessionLine&) const = default;
};

// Everything the tray and the window show, in the reader's language.
struct Overview {
    Look look = Look::quiet;
    std::string summary;  // the tooltip: sessions counted by standing
    // Those that need the user first, then those working, then the rest; most recent first
    // within each; at most `shownLines`.
    std::vector<SessionLine> lines;
    std::string note;  // "and 3 more", "No sessions yet", or ""
};

inline constexpr size_t shownLines = 15;

Overview overviewOf(const std::vector<Session>& sessions, Clock::time_point now, Language language);
Overview overviewAmong(const std::vector<const Session*>& sessions, Clock::time_point now,
                       Language language);

}  // namespace morlune::tray_app
