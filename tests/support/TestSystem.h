#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "domain/MachineLocations.h"
#include "platform/PassThroughSystem.h"

namespace morlune::test {

// The machine's fixed locations inside a test's folder `root`: root/Applications, and the tools
// in root/tools, where none is unless a test puts one there.
MachineLocations machineIn(const fs::path& root);

// The real system with the home and the installer's resources pointed into a test's folder, the
// runs of tools (Linux lacks "codesign" and "tccutil") replaced by a recorder, and running
// applications limited to the test's own. Everything else is real.
class TestSystem : public PassThroughSystem {
  public:
    explicit TestSystem(const fs::path& root);

    fs::path homeFolder;                // root/realhome
    std::optional<fs::path> resources;  // root/Resources
    Environment variables;              // what environment() answers

    // Every run of a tool: its file name, then its arguments.
    std::vector<std::vector<std::string>> toolRuns;
    // Answers a run of a tool; by default the tool cannot be started.
    std::function<ToolRun(const std::string& name, const std::vector<std::string>& arguments)>
        onTool = [](const std::string&, const std::vector<std::string>&) { return ToolRun{}; };

    // Tool runs of one tool only, e.g. runsOf("tccutil").
    std::vector<std::vector<std::string>> runsOf(const std::string& name) const;

    fs::path home() override { return homeFolder; }
    Environment environment() override { return variables; }
    std::optional<fs::path> resourcesFolder() override { return resources; }
    ToolRun askTool(const fs::path& tool, const std::vector<std::string>& arguments) override {
        return record(tool, arguments);
    }
    ToolRun runTool(const fs::path& tool, const std::vector<std::string>& arguments) override {
        return record(tool, arguments);
    }
    // Only the programs inside this test's folder, so that tests running side by side never
    // quit each other's processes.
    std::vector<RunningProgram> runningPrograms(const ProgramFilter& wanted) override;

  private:
    // Notes the run in toolRuns and answers as onTool says.
    ToolRun record(const fs::path& tool, const std::vector<std::string>& arguments);

    fs::path root_;
};

}  // namespace morlune::test
