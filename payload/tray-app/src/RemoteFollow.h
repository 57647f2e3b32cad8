#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morlune::tray_app {

// How the app stands with a machine it follows.
enum class HostState {
    connecting,
    connected,             // the stream told every record there is
    unreachable,           // ssh could not reach it, or the connection dropped
    hookMissing,           // reached, but the status hook's recorder is not installed there
    authenticationNeeded,  // the machine refused the user's keys, or its host key is not known
};

// The arguments of `ssh` (after the program's name) that follow `host` with the recorder's
// follow mode: never a password prompt (BatchMode), multiplexed through a control socket at
// `controlPath` (which may hold ssh's %-tokens), keep-alives that tell a dead link within half
// a minute. The host is one argument after "--", so that ssh takes it as nothing but a
// destination, and the command run there is fixed: nothing of it comes from the host.
std::vector<std::string> followArguments(const std::string& host, const std::string& controlPath);

// What an ssh that ended with `exitStatus` (-1 for a crash) and said `errors` tells of its host.
// `wasCurrent`: the stream got as far as its "current" line.
HostState stateAfter(int exitStatus, std::string_view errors, bool wasCurrent);

// The retries: after a drop, after `first`, each time twice as long up to `longest`; where the
// user must act first (a key, the hook), only every `rare`.
struct Backoff {
    int first = 2'000;  // milliseconds
    int longest = 60'000;
    int rare = 10 * 60'000;
};

}  // namespace morlune::tray_app
