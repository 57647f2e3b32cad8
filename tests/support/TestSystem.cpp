#include "support/TestSystem.h"
#include "support/RealSystem.h"

namespace morlune::test {

TestSystem::TestSystem(const fs::path& root)
    : SystemWrapper(test::realSystem()),
      homeFolder(root / "realhome"),
      applicationsFolder(root / "Applications"),
      resources(root / "Resources"),
      root_(root) {}

std::vector<RunningApp> TestSystem::runningApplications() {
    auto apps = SystemWrapper::runningApplications();
    std::erase_if(apps, [this](const RunningApp& app) {
        const auto relative = app.bundle.lexically_relative(root_);
        return relative.empty() || *relative.begin() == "..";
    });
    return apps;
}

std::vector<std::vector<std::string>> TestSystem::runsOf(const std::string& name) const {
    std::vector<std::vector<std::string>> runs;
    for (const auto& run : toolRuns)
        if (run.front() == name) runs.emplace_back(run.begin() + 1, run.end());
    return runs;
}

ToolRun TestSystem::record(const fs::path& tool, const std::vector<std::string>& arguments) {
    std::vector<std::string> run{tool.filename().string()};
    run.insert(run.end(), arguments.begin(), arguments.end());
    toolRuns.push_back(run);
    return onTool(tool.filename().string(), arguments);
}

}  // namespace morlune::test
