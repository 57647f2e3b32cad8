#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Language.h"
#include "Overview.h"

namespace morlune::tray_app {

// Every session of the state folder as `morlune list` shows it, grouped as the window groups
// them: those that need the user, those working, those just started, those done, then those
// whose state is unknown or stale. Within a group the sessions of one folder stand together, the
// folder heard from last first, and the session heard from last first within it.
struct ListedSession {
    const std::string* record;  // the name of the session's record
    const Session* session;
    // What tells why the session is listed: for one that needs the user the agent's message,
    // else the prompt; its first line. "" when the record holds neither.
    std::string_view what;
};

struct ListGroup {
    Standing standing;
    std::vector<ListedSession> sessions;
};

// The groups that have sessions, in order; none for no sessions.
std::vector<ListGroup> listSessions(const std::vector<RecordedSession>& sessions,
                                    Clock::time_point now);

// The sessions of one machine, grouped as above, with how the app stands with that machine.
struct ListedMachine {
    std::optional<HostStanding> host;  // none for this machine
    std::vector<ListGroup> groups;
};

// Every session by machine, as the window shows them: this one first, then the other machines
// followed, `hosts`, in their order, each of them there even without sessions. Only this machine
// where no other is followed; a session of a machine not among `hosts` is left out.
std::vector<ListedMachine> listMachines(const std::vector<RecordedSession>& sessions,
                                        Clock::time_point now,
                                        const std::vector<HostStanding>& hosts);

}  // namespace morlune::tray_app
