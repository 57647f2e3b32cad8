#pragma once

#include <string>
#include <vector>

#include "Language.h"
#include "RemoteFollow.h"
#include "Session.h"

namespace morlune::tray_app {

// How a session stands for the user now, most urgent first.
enum class Standing { needs, working, done, started, unknown, stale };

// The tray icon's look: the most urgent standing at a glance.
enum class Look { quiet, idle, working, needs };

// A session not heard from for this long is no longer believed to be in its last state.
inline constexpr auto staleAfter = std::chrono::hours(12);

Standing standingOf(const Session& session, Clock::time_point now);

// Finished, or not heard from for so long that it is taken for gone: the user may dismiss it.
bool hasEnded(const Session& session, Clock::time_point now);

// How long the app keeps the record of a session that ended, unless the user chose otherwise.
inline constexpr auto keepEndedFor = std::chrono::hours(24);

// Whether the app forgets the session's record by itself: its last event is older than
// `keepFor`, and it did not record that it works or needs the user (that session may be
// waiting for them still).
bool isForgotten(const Session& session, Clock::time_point now, Clock::duration keepFor);
// `needs` beats `working`, which beats everything else that is current; no current session at
// all (none, or only stale ones) looks quiet.
Look lookOf(const std::vector<Session>& sessions, Clock::time_point now);

// The session's name fit for a menu or a notification: its project, else its id, without
// control characters and cut to a readable length. A notification adds the machine.
std::string displayName(const Session& session);

// What tells a session from the others of its folder, fit for a menu: for one that needs the
// user the first line of the agent's message (why it needs them), else the first line of its
// latest prompt, else its short id.
std::string conversationName(const Session& session, Standing standing, Language language);

// What the lists show of a session standing `standing`, as its record holds it: for one that
// needs the user the first line of the agent's message, else the first line of its prompt; ""
// when the record holds neither.
std::string_view shownWords(const Session& session, Standing standing);

// The desktop notification for a session that has come to need the user: the title names the
// folder and the agent, the body is the agent's own message on one line, else why it needs them.
struct Nudge {
    std::string title;
    std::string body;
};
Nudge nudgeFor(const Session& session, Language language);

// One session as a list shows it, its texts fit for a menu: no control characters, the name cut
// to a readable length.
struct SessionLine {
    std::string text;  // "web-shop · Codex · Fix the login bug — needs you · 2 min ago"
    Standing standing;
    std::string name;    // "web-shop"
    std::string who;     // the agent and the conversation: "Codex · Fix the login bug"
    std::string state;   // "needs you"
    std::string folder;  // the full working folder, "" when not recorded
    std::string age;     // "2 min ago"
    // What a screen reader says: "web-shop, Codex, Fix the login bug, needs you, 2 min ago".
    std::string accessibleName;
    std::string path;    // the working folder as recorded, to open it
    std::string record;  // the name of the session's record
    // What a screen reader says for the row's dismiss button: "Dismiss web-shop, Codex, ...";
    // "" when the session has not ended, or runs on another machine, and cannot be dismissed.
    std::string dismissName;
    std::string host;  // the machine it runs on; "" for this one
    // The first line of the latest prompt, for the tooltip and the accessible description: a
    // session that needs the user shows the agent's message in its place; "" when none.
    std::string prompt;

    bool operator==(const SessionLine&) const = default;
};

// A machine the app follows, and how it stands with it.
struct HostStanding {
    std::string host;
    HostState state = HostState::connecting;
    Clock::time_point since;  // when it went out of reach, while it is
};

// Where a session's machine stands among `hosts`: 0 for this one, then 1, 2… in their order;
// one past the last for a machine not among them.
size_t hostRank(const Session& session, const std::vector<HostStanding>& hosts);

// A heading of the list: a machine, with how the app stands with it, whose sessions follow.
struct HostHeading {
    std::string text;  // "This machine", "devbox — unreachable since 10:42"
    size_t firstLine;  // where its sessions begin among the lines

    bool operator==(const HostHeading&) const = default;
};

// Everything the tray and the window show, in the reader's language.
struct Overview {
    Look look = Look::quiet;
    std::string summary;  // the tooltip: sessions counted by standing
    // Those that need the user first, then those working, then the rest; within each, the
    // sessions of one folder together, the folder heard from last and the session heard from
    // last first; at most `shownLines`.
    std::vector<SessionLine> lines;
    std::string note;  // "and 3 more", "No sessions yet", or ""
    size_t ended = 0;  // how many sessions of this machine have ended, shown or not
    // Where the app follows other machines, a heading per machine, this one first, then the
    // others in the order of the hosts file; the lines shown are grouped under them. None
    // otherwise.
    std::vector<HostHeading> headings;
};

inline constexpr size_t shownLines = 15;

Overview overviewOf(const std::vector<Session>& sessions, Clock::time_point now, Language language);
// A session together with the name of its record.
struct RecordedSession {
    const std::string* record;
    const Session* session;
};
// `hosts`: the other machines followed, in order.
Overview overviewAmong(const std::vector<RecordedSession>& sessions, Clock::time_point now,
                       Language language, const std::vector<HostStanding>& hosts = {});

}  // namespace morlune::tray_app
