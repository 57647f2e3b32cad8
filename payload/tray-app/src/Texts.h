#pragma once

#include <array>
#include <string>

#include "Language.h"
#include "Overview.h"

namespace morlune::tray_app {

// Every text the app shows, in both languages.
namespace texts {

// How many sessions stand each way, indexed by `Standing`.
using StandingCounts = std::array<size_t, 6>;

std::string standing(Standing standing, Language language);
// "just now", "2 min ago", "3 h ago", "5 d ago"; a time in the future is "just now".
std::string age(Clock::duration elapsed, Language language);
// "Morlune" and the non-zero counts in order of urgency: "1 needs you · 2 working".
std::string summary(const StandingCounts& counts, Language language);
// What a screen reader says for a session: "web-shop, needs you, 2 min ago".
std::string accessibleLine(const std::string& name, const std::string& state,
                           const std::string& age, Language language);
std::string more(size_t count, Language language);
std::string noSessions(Language language);
// The window's line under its title while there are no sessions, and its one friendly line.
std::string tagline(Language language);
std::string emptyLine(Language language);
std::string startAtLogin(Language language);
std::string openSessionsFolder(Language language);
std::string quit(Language language);
std::string notifyWhenNeeded(Language language);
// The notification when a session comes to need the user: "web-shop needs you", and why, from
// the agent's event that the hook recorded.
std::string nudgeTitle(const std::string& name, Language language);
std::string nudgeReason(const std::string& event, Language language);
std::string folderMissing(const std::string& folder, Language language);
std::string cannotOpen(const std::string& folder, Language language);

}  // namespace texts

}  // namespace morlune::tray_app
