#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Status.h"
#include "platform/Surroundings.h"

namespace morlune {

namespace fs = std::filesystem;

// An open hold on one process (a pidfd): a signal sent or a wait made through it concerns that
// process only, never another that is given its id after it exits. Closed with its last holder.
class ProcessHandle {
  public:
    explicit ProcessHandle(int descriptor) : descriptor_(descriptor) {}
    ~ProcessHandle();
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;
    int descriptor() const { return descriptor_; }

  private:
    int descriptor_;
};

// A process of the current user and the program it runs.
struct RunningProgram {
    pid_t pid = 0;
    fs::path executable;
    // None where the kernel offers no process handles; the pid alone is used then.
    std::shared_ptr<const ProcessHandle> handle;
};

// Which programs a listing of processes is after, by their executable's path.
using ProgramFilter = std::function<bool(const fs::path& executable)>;

// What became of running a tool.
struct ToolRun {
    bool started = false;  // false: the tool could not be started at all
    int exitStatus = -1;   // the exit code; -1 when it did not exit normally
    std::string output;    // standard output, when it was captured
};

// What the installer learns of other programs without acting on any: tools it asks, the user's
// running programs, whether one has quit. A wrapper may pass these on as they are (SystemWrapper).
class ProcessQueries {
  public:
    virtual ~ProcessQueries() = default;

    // Runs `tool` with `arguments`, a query that only reads (a signature shown, say), and waits
    // for it to exit. Standard output is captured, standard error discarded. Changes nothing.
    virtual ToolRun askTool(const fs::path& tool, const std::vector<std::string>& arguments) = 0;
    // The current user's processes whose program `wanted` accepts, each held (see ProcessHandle)
    // and recognised again once held, so that no hold is on a process that took over the id.
    virtual std::vector<RunningProgram> runningPrograms(const ProgramFilter& wanted) = 0;
    // The id of the process that started this one, as it stands now: once that process has
    // exited, another (init, a subreaper) has taken its place. So a hold taken on this id before
    // the call is on the starter itself when the call still names it.
    virtual pid_t parentProcess() = 0;
    // True when the process is gone or has exited and awaits its parent.
    virtual bool isTerminated(const RunningProgram& process) = 0;
    // Returns as soon as one of the processes has exited (true), or after `atMost` when none has
    // (false). Without handles it cannot see an exit and simply sleeps `atMost`.
    virtual bool waitForExit(const std::vector<RunningProgram>& processes,
                             std::chrono::milliseconds atMost) = 0;
};

// Every call that acts on the machine through another program: a tool run as an action, a
// program quit or started. A wrapper that stands between the installer and the machine (the dry
// run, the change log) decides each one, since SystemWrapper passes none of them on.
class ProcessActions {
  public:
    virtual ~ProcessActions() = default;

    // Runs `tool` with `arguments`, an action that changes something, and waits for it to exit.
    // Its output is discarded.
    virtual ToolRun runTool(const fs::path& tool, const std::vector<std::string>& arguments) = 0;
    // Asks the process to quit (SIGTERM). Through its handle when it has one, so that a process
    // that took over the id of one that has gone is left alone.
    virtual void terminate(const RunningProgram& process) = 0;
    // Makes the process quit (SIGKILL), through its handle as `terminate` does.
    virtual void forceTerminate(const RunningProgram& process) = 0;
    // Starts `program`, detached in a session of its own, and does not wait for it. It gets this
    // process's environment with `overrides` set over it; this process's own stays as it is.
    // Fails when it cannot be started.
    virtual Status launch(const fs::path& program, const Environment& overrides) = 0;
};

// Other programs as the installer reaches them: tools it runs and waits for, the user's running
// programs it quits, and programs it starts and leaves running.
class Processes : public ProcessQueries, public ProcessActions {};

}  // namespace morlune
