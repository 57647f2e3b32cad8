#pragma once

#include <array>
#include <string>
#include <vector>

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
// What a screen reader says for a session, its parts that are not empty in a row:
// "web-shop, Codex, Fix the login bug, needs you, 2 min ago".
std::string accessibleLine(const std::vector<std::string>& parts, Language language);
// A session told by its short id: "session 4f2a77c1".
std::string shortSession(const std::string& id, Language language);
std::string more(size_t count, Language language);
// Under a list that scrolls: "↓ 5 more below".
std::string moreBelow(size_t count, Language language);
std::string noSessions(Language language);
// The window's line under its title while there are no sessions, and its one friendly line.
std::string tagline(Language language);
std::string emptyLine(Language language);
std::string startAtLogin(Language language);
std::string openSessionsFolder(Language language);
std::string quit(Language language);
std::string notifyWhenNeeded(Language language);
// Forgetting sessions that have ended: one ("Dismiss"), or all of them.
std::string dismiss(Language language);
std::string clearFinished(Language language);
// The notification when a session comes to need the user: "Codex in web-shop needs you" ("web-shop
// needs you" when the agent is not known), and why, from the agent's event that the hook
// recorded when the agent said nothing itself.
std::string nudgeTitle(const std::string& name, const std::string& agent, Language language);
std::string nudgeReason(const std::string& event, Language language);
// The command line's answers: the usage for --help, "morlune 1.0" for --version, and the one
// line for an argument the app does not take.
std::string usage(Language language);
std::string version();
std::string unknownArgument(const std::string& argument, Language language);
// The one line where the radar cannot be shown: no display (naming `morlune list`), or its
// module did not load (why, as the loader says).
std::string noDisplay(Language language);
std::string cannotLoadRadar(const std::string& why, Language language);
std::string cannotLoadList(const std::string& why, Language language);
// Bringing the app up to the installer the system carries: the offer ("Update to 1.1"), the
// line while it runs, the line of the new copy once it runs, the disclosure of the installer's
// report, and why it did not happen: the step that failed as the installer reports it, or else
// how the installer ended.
std::string updateTo(const std::string& version, Language language);
std::string updatingTo(const std::string& version, Language language);
std::string updated(const std::string& version, Language language);
std::string details(Language language);
std::string updateFailedBecause(const std::string& reason, Language language);
// The way out the app carries: `morlune --uninstall` and its menu's entry.
std::string cannotStartUninstaller(const std::string& uninstaller, const std::string& why,
                                   Language language);
std::string uninstallMorlune(Language language);
std::string uninstallQuestion(Language language);
std::string uninstallWarning(Language language);
std::string uninstallButton(Language language);
// The title over the uninstaller's report: taken out whole, or not.
std::string uninstalledTitle(bool complete, Language language);
std::string cannotStartInstaller(const std::string& installer, Language language);
std::string installerTookTooLong(Language language);
std::string installerStopped(Language language);
std::string updateFailed(int exitStatus, Language language);
std::string cannotRestart(Language language);
std::string folderMissing(const std::string& folder, Language language);
std::string cannotOpen(const std::string& folder, Language language);

}  // namespace texts

}  // namespace morlune::tray_app
