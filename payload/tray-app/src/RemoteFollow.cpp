#include "RemoteFollow.h"

namespace morlune::tray_app {

std::vector<std::string> followArguments(const std::string& host, const std::string& controlPath) {
    return {"-T", "-o", "BatchMode=yes", "-o", "ConnectTimeout=15", "-o", "ServerAliveInterval=10",
            "-o", "ServerAliveCountMax=3", "-o", "ControlMaster=auto", "-o",
            "ControlPath=" + controlPath, "-o", "ControlPersist=60", "--", host,
            // Run by the login shell there, whichever it is; `~` is that user's home.
            "exec ~/.claude/hooks/morlune-status-recorder --follow"};
}

HostState stateAfter(int exitStatus, std::string_view errors, bool wasCurrent) {
    constexpr int sshFailed = 255;
    if (exitStatus == sshFailed)
        for (const std::string_view refusal :
             {"Permission denied", "Host key verification failed",
              "Too many authentication failures", "REMOTE HOST IDENTIFICATION HAS CHANGED"})
            if (errors.find(refusal) != std::string_view::npos)
                return HostState::authenticationNeeded;
    // The shell there found no program to run (127) or could not run it (126); or a recorder
    // too old to follow, which reads its input and ends without a word.
    if (exitStatus == 126 || exitStatus == 127 || (exitStatus == 0 && !wasCurrent))
        return HostState::hookMissing;
    return HostState::unreachable;
}

}  // namespace morlune::tray_app
