#include <iostream>

#include "app/ForeignHome.h"
#include "app/HeadlessRun.h"
#include "app/RunMode.h"
#include "app/WindowModule.h"

int main(int argc, char** argv) {
    using namespace morlune;
    const Environment environment = System::real().environment();
    const RunMode mode = chooseRunMode(environment);
    // Before anything is resolved: finding the applications folder may create one in the home.
    if (const auto refusal = foreignHomeRefusal(environment, System::real())) {
        (mode == RunMode::headless ? std::cout : std::cerr) << *refusal << "\n";
        return 2;
    }
    if (mode == RunMode::headless) {
        InstallerCore core;
        const int status = runHeadless(core, environment, std::cout);
        std::cout.flush();
        return status;
    }
    return runWindowModule(mode, environment, argc, argv, std::cerr);
}
