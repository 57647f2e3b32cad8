#pragma once

#include "platform/System.h"

namespace morlune {

// Forwards every call to another System, one line a call, so that a wrapper (the dry run, the
// change log, a test's fake) overrides only what it treats.
class SystemWrapper : public System {
  public:
    explicit SystemWrapper(System& target) : target_(target) {}

    // Files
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
    Status makeFolder(const fs::path& path) override { return target_.makeFolder(path); }
    Status copy(const fs::path& from, const fs::path& to) override {
        return target_.copy(from, to);
    }
    Status move(const fs::path& from, const fs::path& to) override {
        return target_.move(from, to);
    }
    Status exchange(const fs::path& first, const fs::path& second) override {
        return target_.exchange(first, second);
    }
    Status remove(const fs::path& path, const fs::path& within) override {
        return target_.remove(path, within);
    }
    Result<std::vector<std::string>> list(const fs::path& folder) override {
        return target_.list(folder);
    }
    Status setMode(const fs::path& path, fs::perms mode) override {
        return target_.setMode(path, mode);
    }
    std::vector<fs::path> walk(const fs::path& folder) override { return target_.walk(folder); }
    Result<std::string> readFile(const fs::path& path) override { return target_.readFile(path); }
    Status writeFileAtomically(const fs::path& path, const std::string& bytes) override {
        return target_.writeFileAtomically(path, bytes);
    }
    Status replaceFiles(const std::vector<FileToPlace>& files) override {
        return target_.replaceFiles(files);
    }
    Status writeNewFile(const fs::path& path, const std::string& bytes) override {
        return target_.writeNewFile(path, bytes);
    }
    void removeLeftoverTemporaries(const fs::path& folder,
                                   std::chrono::system_clock::time_point olderThan) override {
        target_.removeLeftoverTemporaries(folder, olderThan);
    }
    void makeDurable() override { target_.makeDurable(); }
    Result<std::unique_ptr<HeldLock>> tryLockExclusively(const fs::path& path) override {
        return target_.tryLockExclusively(path);
    }
    void removeAttribute(const fs::path& path, const std::string& name) override {
        target_.removeAttribute(path, name);
    }

    // Processes
    ToolRun askTool(const fs::path& tool, const std::vector<std::string>& arguments) override {
        return target_.askTool(tool, arguments);
    }
    ToolRun runTool(const fs::path& tool, const std::vector<std::string>& arguments) override {
        return target_.runTool(tool, arguments);
    }
    std::vector<RunningProgram> runningPrograms(const ProgramFilter& wanted) override {
        return target_.runningPrograms(wanted);
    }
    pid_t parentProcess() override { return target_.parentProcess(); }
    void terminate(const RunningProgram& process) override { target_.terminate(process); }
    void forceTerminate(const RunningProgram& process) override { target_.forceTerminate(process); }
    bool isTerminated(const RunningProgram& process) override {
        return target_.isTerminated(process);
    }
    bool waitForExit(const std::vector<RunningProgram>& processes,
                     std::chrono::milliseconds atMost) override {
        return target_.waitForExit(processes, atMost);
    }
    Status launch(const fs::path& program, const Environment& overrides) override {
        return target_.launch(program, overrides);
    }

    // Surroundings
    fs::path home() override { return target_.home(); }
    Environment environment() override { return target_.environment(); }
    std::optional<fs::path> resourcesFolder() override { return target_.resourcesFolder(); }
    std::chrono::system_clock::time_point now() override { return target_.now(); }
    std::chrono::steady_clock::time_point steadyNow() override { return target_.steadyNow(); }
    void sleepFor(std::chrono::milliseconds duration) override { target_.sleepFor(duration); }

  private:
    System& target_;
};

}  // namespace morlune
