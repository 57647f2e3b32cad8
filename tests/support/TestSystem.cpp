/*
 * Puts a test's folder in place of the machine: the constructor derives the home and the resources
 * from root, and tool runs end in record() instead of a process. Calls not overridden go to the
 * shared real system.
 */
#include "support/TestSystem.h"
#include "support/RealSystem.h"

namespace morlune::test {

MachineLocations machineIn(const fs::path& root) {
    return {.applications = root / "Applications",
            .codesign = root / "tools" / "codesign",
            .tccutil = root / "tools" / "tccutil"};
}

TestSystem::TestSystem(const fs::path& root)
    : PassThroughSystem(test::realSystem()),
      homeFolder(root / "realhome"),
      resources(root / "Resources"),
      root_(root) {}

std::vector<RunningProgram> TestSystem::runningPrograms(const ProgramFilter& wanted) {
    return PassThroughSystem::runningPrograms([&](const fs::path& executable) {
        const auto relative = executable.lexically_relative(root_);
        // With root /tmp/t, /tmp/t/bin/x becomes bin/x and is kept, while /usr/bin/x becomes
        // ../../usr/bin/x and is dropped before `wanted` is asked.
        return !relative.empty() && *relative.begin() != ".." && wanted(executable);
    });
}

std::vector<std::vector<std::string>> TestSystem::runsOf(const std::string& name) const {
    std::vector<std::vector<std::string>> runs;
    // front() needs a run that is not empty; record() puts the tool's name first.
    for (const auto& run : toolRuns)
        if (run.front() == name) runs.emplace_back(run.begin() + 1, run.end());
    return runs;
}

ToolRun TestSystem::record(const fs::path& tool, const std::vector<std::string>& arguments) {
    std::vector<std::string> run{tool.filename().string()};
    run.insert(run.end(), arguments.begin(), arguments.end());
    // Noted before onTool is called, so a handler that looks at toolRuns finds its own run there.
    toolRuns.push_back(run);
    return onTool(tool.filename().string(), arguments);
}

}  // namespace morlune::test
