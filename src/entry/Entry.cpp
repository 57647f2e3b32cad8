#include "entry/Entry.h"

#include <iostream>

#include "entry/Arguments.h"
#include "entry/ForeignTree.h"
#include "entry/HeadlessRun.h"
#include "entry/RunMode.h"
#include "entry/StatusReport.h"
#include "entry/WindowModuleStart.h"
#include "core/InstallerCore.h"
#include "domain/UserLanguage.h"
#include "platform/DryRunSystem.h"
#include "platform/posix/PosixSystem.h"
#include "texts/Catalogue.h"

namespace morlune {

int runInstaller(const std::vector<std::string>& arguments, int argc, char** argv) {
    // The machine itself; everything below reaches it through this one object.
    PosixSystem system;
    // Decided once, here: every text from now on is in this language.
    const Language language = languageIn(system.environment());
    // A refusal is one line on standard error, before anything is touched; standard output
    // stays empty, so a script reading the report never mistakes it for one.
    const auto refuse = [](const std::string& why) {
        std::cerr << why << "\n";
        return 2;
    };
    const auto line = readArguments(arguments, language);
    if (!line.ok()) return refuse(line.status().description());
    if (line.value().request == CommandLine::Request::help)
        return std::cout << texts::run::usage().in(language), 0;
    if (line.value().request == CommandLine::Request::version) return std::cout << versionLine(), 0;

    const Environment environment = system.environment();
    const auto run = chooseRun(line.value(), environment, language);
    if (!run.ok()) return refuse(run.status().description());
    const RunMode mode = run.value().mode;
    const HeadlessOptions& options = run.value().options;
    // Before anything is resolved: finding the applications folder may create one in the home.
    const InstallPaths located = InstallPaths::locate(system);
    // Only reads, so it may look at any home it can read.
    if (mode == RunMode::headless && options.action == Action::status) {
        InstallerCore core(located, system);
        return runStatus(core, options, language, std::cout);
    }
    if (const auto refusal =
            foreignTreeRefusal(located, InstallerCore::placesReached(system, located)))
        return refuse(refusal->in(language));
    if (mode == RunMode::headless) {
        DryRunSystem dryRunSystem(system);
        InstallerCore core(options.dryRun ? static_cast<System&>(dryRunSystem) : system,
                           options.dryRun);
        const int status = runHeadless(core, options, language, std::cout, std::cerr);
        std::cout.flush();
        return status;
    }
    return startWindowModule(mode, system, language, argc, argv, std::cerr);
}

}  // namespace morlune
