#include <iostream>

#include "app/HeadlessRun.h"
#include "app/RunMode.h"
#include "app/WindowModule.h"

int main(int argc, char** argv) {
    using namespace morlune;
    const Environment environment = System::real().environment();
    const RunMode mode = chooseRunMode(environment);
    if (mode == RunMode::headless) {
        InstallerCore core;
        const int status = runHeadless(core, environment, std::cout);
        std::cout.flush();
        return status;
    }
    return runWindowModule(mode, environment, argc, argv, std::cerr);
}
