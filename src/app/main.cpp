#include <iostream>

#include "app/ForeignHome.h"
#include "app/HeadlessRun.h"
#include "app/RunMode.h"
#include "app/WindowModule.h"
#include "engine/DryRunSystem.h"
#include "engine/Language.h"
#include "engine/posix/PosixSystem.h"

int main(int argc, char** argv) {
    using namespace morlune;
    // The machine itself; everything below reaches it through this one object.
    PosixSystem system;
    Language::decide(system);
    const Environment environment = system.environment();
    const RunMode mode = chooseRunMode(environment);
    const auto options = headlessOptions(environment);
    if (mode == RunMode::headless && !options.ok()) {
        std::cerr << options.status().description() << "\n";
        return 2;
    }
    // Before anything is resolved: finding the applications folder may create one in the home.
    if (const auto refusal = foreignHomeRefusal(environment, system)) {
        // A JSON report on standard output is one document or nothing.
        const bool textReport = options.ok() && options.value().report == ReportFormat::text;
        (mode == RunMode::headless && textReport ? std::cout : std::cerr) << *refusal << "\n";
        return 2;
    }
    if (mode == RunMode::headless) {
        DryRunSystem dryRun(system);
        InstallerCore core(options.value().dryRun ? static_cast<System&>(dryRun) : system);
        const int status = runHeadless(core, environment, options.value(), std::cout);
        std::cout.flush();
        return status;
    }
    return runWindowModule(mode, system, argc, argv, std::cerr);
}
