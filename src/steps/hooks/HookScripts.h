#pragma once

#include <string>
#include <vector>

#include "platform/Status.h"
#include "platform/System.h"

namespace morlune {

// The status hook that the agents' hook tables run.
inline constexpr const char* statusScriptName = "morlune-status.sh";
// The program that does the status hook's work, run by the script from beside it.
inline constexpr const char* statusRecorderName = "morlune-status-recorder";

// What the status hook is made of wherever it goes, the recorder before the script that runs it:
// a script is never in place without its recorder.
const std::vector<std::string>& statusHookFiles();

// The files the hooks step puts in ~/.claude/hooks: the status hook's, then the usage script.
const std::vector<std::string>& hookScripts();

// `path` as one word for the shell that an agent hands a hook command to: in single quotes, inside
// which only the quote itself needs care.
std::string shellQuoted(const std::string& path);

// Puts each of `names` that the payload folder `from` holds into the folder `to`, in order,
// executable for everyone; one that `from` lacks is passed over. An older copy is replaced in one
// rename, so a hook table that runs it never finds it missing. Stops at the first failure,
// leaving the ones before it in place.
// True when `to` holds each of `names` that `from` has, as placeScripts would leave it.
bool holdScripts(Files& files, const std::vector<std::string>& names, const fs::path& from,
                 const fs::path& to);

Status placeScripts(System& system, const std::vector<std::string>& names, const fs::path& from,
                    const fs::path& to);

}  // namespace morlune
