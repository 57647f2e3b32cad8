#pragma once

#include <chrono>
#include <string>

namespace morlune::tray_app {

using Clock = std::chrono::system_clock;

// What the status hook last said about a session; `unknown` when the record names no state the
// app knows.
enum class SessionState { started, working, done, needs, unknown };

// One session as recorded in the state folder.
struct Session {
    std::string id;       // the session id, or the record's file name when it has none
    std::string project;  // the name of the session's working folder; "" when not recorded
    SessionState state = SessionState::unknown;
    Clock::time_point changed;  // when the hook last wrote the record
    std::string folder;         // the working folder as recorded; "" when not recorded
    std::string event;          // the agent's event that the hook recorded, e.g. "Notification"
    // The agent whose hook wrote the record, by its name ("Claude Code", "Gemini CLI"); "" for a
    // record that names none the app knows.
    std::string agent;
    std::string prompt;   // the first line of the session's latest prompt; "" when none recorded
    std::string message;  // what the agent said with that event, e.g. why it needs the user
    // The machine it runs on as the user named it in the hosts file; "" for this one.
    std::string host;
};

}  // namespace morlune::tray_app
