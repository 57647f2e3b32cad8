#pragma once

#include "platform/SystemWrapper.h"

namespace morlune {

// Groups of changes that a wrapper passes on as they are, each taken as a whole over its
// `Wrapper` (a SystemWrapper): what the group holds is decided once, here, for every wrapper that
// takes it; every change outside the groups a wrapper takes is still its own to decide.

// The run's own bookkeeping on the disk: the sweep of temporaries that killed writers left,
// flushes and the lock. Every wrapper but the dry run passes it on.
template <typename Wrapper>
class PassingOnBookkeeping : public Wrapper {
  public:
    using Wrapper::Wrapper;

    void removeLeftoverTemporaries(const fs::path& folder,
                                   std::chrono::system_clock::time_point olderThan) override {
        this->target().removeLeftoverTemporaries(folder, olderThan);
    }
    void makeDurable() override { this->target().makeDurable(); }
    Result<std::unique_ptr<HeldLock>> tryLockExclusively(const fs::path& path) override {
        return this->target().tryLockExclusively(path);
    }
};

// What is done to other processes: a tool run as an action, a program quit or started.
template <typename Wrapper>
class PassingOnProcessActions : public Wrapper {
  public:
    using Wrapper::Wrapper;

    ToolRun runTool(const fs::path& tool, const std::vector<std::string>& arguments) override {
        return this->target().runTool(tool, arguments);
    }
    void terminate(const RunningProgram& process) override { this->target().terminate(process); }
    void forceTerminate(const RunningProgram& process) override {
        this->target().forceTerminate(process);
    }
    Status launch(const fs::path& program, const Environment& overrides) override {
        return this->target().launch(program, overrides);
    }
};

}  // namespace morlune
