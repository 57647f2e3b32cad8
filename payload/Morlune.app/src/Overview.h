#pragma once

#include <string>
#include <vector>

#include "Language.h"
#include "Session.h"

namespace morlune::radar {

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

struct SessionLine {
    std::string text;  // "project — state · 2 min ago"
    Standing standing;
};

// Everything the tray and the window show, in the reader's language.
struct Overview {
    Look look = Look::quiet;
    std::string summary;             // the tooltip: sessions counted by standing
    std::vector<SessionLine> lines;  // most recent first, at most `shownLines`
    std::string note;                // "and 3 more", "No sessions yet", or ""
};

inline constexpr size_t shownLines = 15;

Overview overviewOf(std::vector<Session> sessions, Clock::time_point now, Language language);

}  // namespace morlune::radar
