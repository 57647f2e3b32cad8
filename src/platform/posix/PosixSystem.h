#pragma once

#include <unistd.h>

#include <mutex>
#include <set>

#include "platform/System.h"
#include "platform/posix/RootOnlyWay.h"

namespace morlune {

// The machine itself: POSIX files and processes, the process environment and the clocks.
// Run by root, every change to the files is made through folders reached and verified as
// RootOnlyWay tells, so that root never writes into or removes from a tree another user
// controls; anyone else's changes go by path.
class PosixSystem final : public System {
  public:
    PosixSystem() = default;
    PosixSystem(const PosixSystem&) = delete;
    PosixSystem& operator=(const PosixSystem&) = delete;
    // What is still to flush is flushed on the way out.
    ~PosixSystem() override { makeDurable(); }

    // Files
    bool exists(const fs::path& path) override;
    bool isPlainFile(const fs::path& path) override;
    std::optional<fs::perms> permissionsOf(const fs::path& path) override;
    bool isWritable(const fs::path& path) override;
    Status protection(const fs::path& path) override;
    Status mayChangeEntriesOf(const fs::path& folder, EntryChange change) override;
    fs::path writtenThrough(const fs::path& path) override;
    Status makeFolder(const fs::path& path) override;
    Status copy(const fs::path& from, const fs::path& to) override;
    Status move(const fs::path& from, const fs::path& to) override;
    Status exchange(const fs::path& first, const fs::path& second) override;
    Status remove(const fs::path& path, const fs::path& within) override;
    Result<std::vector<std::string>> list(const fs::path& folder) override;
    Status setMode(const fs::path& path, fs::perms mode) override;
    std::vector<fs::path> walk(const fs::path& folder) override;
    Result<std::string> readFile(const fs::path& path) override;
    Status writeFileAtomically(const fs::path& path, const std::string& bytes) override;
    Status replaceFiles(const std::vector<FileToPlace>& files) override;
    Status writeNewFile(const fs::path& path, const std::string& bytes) override;
    void removeLeftoverTemporaries(const fs::path& folder,
                                   std::chrono::system_clock::time_point olderThan) override;
    void makeDurable() override;
    Result<std::unique_ptr<HeldLock>> tryLockExclusively(const fs::path& path) override;
    void removeAttribute(const fs::path& path, const std::string& name) override;

    // Processes
    ToolRun askTool(const fs::path& tool, const std::vector<std::string>& arguments) override;
    ToolRun runTool(const fs::path& tool, const std::vector<std::string>& arguments) override;
    std::vector<RunningProgram> runningPrograms(const ProgramFilter& wanted) override;
    pid_t parentProcess() override;
    void terminate(const RunningProgram& process) override;
    void forceTerminate(const RunningProgram& process) override;
    bool isTerminated(const RunningProgram& process) override;
    bool waitForExit(const std::vector<RunningProgram>& processes,
                     std::chrono::milliseconds atMost) override;
    Status launch(const fs::path& program, const Environment& overrides) override;

    // Surroundings
    fs::path home() override;
    Environment environment() override;
    std::optional<fs::path> resourcesFolder() override;
    std::chrono::system_clock::time_point now() override;
    std::chrono::steady_clock::time_point steadyNow() override;
    void sleepFor(std::chrono::milliseconds duration) override;

    // Runs just before root creates a folder: where tests let another user act in between.
    posix::BeforeCreating beforeCreatingFolder;

  private:
    // Where a change to `path` is made: as root through a verified folder, else by the path
    // (a link at the last name followed, when asked, by its chain of links).
    Result<posix::Reached> reach(const fs::path& path, posix::AtTheLink atTheLink);
    // Asked each time: a forked child may have given root up.
    static bool asRoot() { return ::geteuid() == 0; }

    // Runs `tool` and waits for it, its standard output captured when `captureOutput`.
    ToolRun spawnTool(const fs::path& tool, const std::vector<std::string>& arguments,
                      bool captureOutput);
    // Notes that a rename changed the folder holding `path`, to be flushed by makeDurable().
    void renamedIn(const fs::path& path);

    // Root's folders verified in this run, kept open.
    posix::VerifiedFolders verified_;
    std::mutex flushing_;
    std::set<fs::path> unflushedFolders_;
};

}  // namespace morlune
