#pragma once

#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace morlune::test {

struct ProgramRun {
    int status = -1;  // the exit status; -1 when the program did not exit normally
    std::string out, err;
};

// Runs the installer (the built one unless `program` is given) with exactly these variables and
// nothing else of this process's; its output goes through files in `scratch`.
ProgramRun runInstaller(const std::vector<std::string>& variables, const fs::path& scratch,
                        const fs::path& program = MORLUNE_INSTALLER);

}  // namespace morlune::test
