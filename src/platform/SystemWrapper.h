#pragma once

#include "platform/System.h"

namespace morlune {

// Stands between the installer and another System, passing on, one line a call, what cannot
// change anything: the reads of files, the queries of processes and the surroundings. Every
// change (FileChanges, ProcessActions) is left to the wrapper itself, which decides each as it
// needs: the dry run fakes it, the change log notes it, a test's fault stops it. A wrapper that
// leaves one undecided does not build, so none passes a change on by omission. A wrapper that
// only fakes what the machine answers is a PassThroughSystem instead.
class SystemWrapper : public System {
  public:
    explicit SystemWrapper(System& target) : target_(target) {}

    // FileReads
    bool exists(const fs::path& path) override { return target_.exists(path); }
    bool isPlainFile(const fs::path& path) override { return target_.isPlainFile(path); }
    std::optional<fs::perms> permissionsOf(const fs::path& path) override {
        return target_.permissionsOf(path);
    }
    bool isWritable(const fs::path& path) override { return target_.isWritable(path); }
    Status protection(const fs::path& path) override { return target_.protection(path); }
    Status mayChangeEntriesOf(const fs::path& folder, EntryChange change) override {
        return target_.mayChangeEntriesOf(folder, change);
    }
    fs::path writtenThrough(const fs::path& path) override { return target_.writtenThrough(path); }
    Result<std::vector<std::string>> list(const fs::path& folder) override {
        return target_.list(folder);
    }
    std::vector<fs::path> walk(const fs::path& folder) override { return target_.walk(folder); }
    Result<std::string> readFile(const fs::path& path) override { return target_.readFile(path); }

    // ProcessQueries
    ToolRun askTool(const fs::path& tool, const std::vector<std::string>& arguments) override {
        return target_.askTool(tool, arguments);
    }
    std::vector<RunningProgram> runningPrograms(const ProgramFilter& wanted) override {
        return target_.runningPrograms(wanted);
    }
    pid_t parentProcess() override { return target_.parentProcess(); }
    bool isTerminated(const RunningProgram& process) override {
        return target_.isTerminated(process);
    }
    bool waitForExit(const std::vector<RunningProgram>& processes,
                     std::chrono::milliseconds atMost) override {
        return target_.waitForExit(processes, atMost);
    }

    // Surroundings
    fs::path home() override { return target_.home(); }
    Environment environment() override { return target_.environment(); }
    std::optional<fs::path> resourcesFolder() override { return target_.resourcesFolder(); }
    std::chrono::system_clock::time_point now() override { return target_.now(); }
    std::chrono::steady_clock::time_point steadyNow() override { return target_.steadyNow(); }
    void sleepFor(std::chrono::milliseconds duration) override { target_.sleepFor(duration); }

  protected:
    // The System this one stands before, to which a change goes on where the wrapper lets it.
    System& target() { return target_; }

  private:
    System& target_;
};

}  // namespace morlune
