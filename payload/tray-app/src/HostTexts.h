#pragma once

#include <string>

#include "HostList.h"
#include "Language.h"
#include "RemoteFollow.h"
#include "Session.h"

// The app's words for the other machines it follows, in the user's language.
namespace morlune::tray_app::texts {

// The heading of this machine's sessions where the app follows others: "This machine".
std::string thisMachine(Language language);
// A machine's heading: "devbox — connected", "devbox — unreachable since 10:42" (`since` in
// local time), "devbox — hook not installed there", "devbox — authentication needed".
std::string hostHeading(const std::string& host, HostState state, Clock::time_point since,
                        Language language);
// A session's name with its machine, for a notification: "web-shop on devbox".
std::string onHost(const std::string& name, const std::string& host, Language language);

// "Add a machine…", in the tray's menu and the window, and its dialog.
std::string addMachine(Language language);
std::string addMachineTitle(Language language);
std::string addMachinePrompt(Language language);
std::string addButton(Language language);
std::string cancelButton(Language language);
// Why what was typed cannot be added; "" for `HostFault::empty`, which needs no words.
std::string hostFault(HostFault fault, Language language);
// Told when adding did not change the file: "devbox is followed already", the file full, or
// why it could not be written.
std::string alreadyFollowed(const std::string& host, Language language);
std::string tooManyHosts(Language language);
std::string cannotAddHost(const std::string& host, const std::string& why, Language language);

// Told when a session of another machine cannot open in an editor here.
std::string commandCopied(const std::string& command, Language language);

}  // namespace morlune::tray_app::texts
