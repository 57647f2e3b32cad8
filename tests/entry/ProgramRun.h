#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "support/OrdinaryUser.h"
#include "support/TempFolder.h"

namespace morlune::test {

struct ProgramRun {
    int status = -1;  // the exit status; -1 when the program did not exit normally
    std::string out, err;
};

// How the installer is started, beyond its variables.
struct Invocation {
    std::vector<std::string> arguments;
    std::optional<OrdinaryUser> as;  // run as this user, not as this process's
};

// Runs the installer (the built one unless `program` is given) with exactly these variables and
// nothing else of this process's; its output goes through files in `scratch`.
ProgramRun runInstaller(const std::vector<std::string>& variables, const fs::path& scratch,
                        const fs::path& program = MORLUNE_INSTALLER);
ProgramRun runInstaller(const std::vector<std::string>& variables, const fs::path& scratch,
                        const Invocation& invocation, const fs::path& program = MORLUNE_INSTALLER);


}  // namespace morlune::test
