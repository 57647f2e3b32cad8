// A wrapper of the dry run's kind: it keeps every change away from the machine. The build refuses
// it where it leaves a change undecided, named by `UNDECIDED_<call>`; with none named, it builds.
#include <cerrno>

#include "platform/SystemWrapper.h"

namespace morlune {
namespace {

class KeepsChangesAway : public SystemWrapper {
  public:
    using SystemWrapper::SystemWrapper;

    // FileChanges
    Status makeFolder(const fs::path&) override { return Status::success(); }
    Status copy(const fs::path&, const fs::path&) override { return Status::success(); }
    Status move(const fs::path&, const fs::path&) override { return Status::success(); }
    Status exchange(const fs::path&, const fs::path&) override { return Status::success(); }
    Status remove(const fs::path&, const fs::path&) override { return Status::success(); }
    Status setMode(const fs::path&, fs::perms) override { return Status::success(); }
    Status writeFileAtomically(const fs::path&, const std::string&) override {
        return Status::success();
    }
    Status replaceFiles(const std::vector<FileToPlace>&) override { return Status::success(); }
    Status writeNewFile(const fs::path&, const std::string&) override { return Status::success(); }
    void removeLeftoverTemporaries(const fs::path&,
                                   std::chrono::system_clock::time_point) override {}
    void makeDurable() override {}
    Result<std::unique_ptr<HeldLock>> tryLockExclusively(const fs::path&) override {
        return Status::fromErrno(EWOULDBLOCK, "");
    }
#if !defined(UNDECIDED_removeAttribute)
    void removeAttribute(const fs::path&, const std::string&) override {}
#endif

    // ProcessActions
    ToolRun runTool(const fs::path&, const std::vector<std::string>&) override {
        return {};
    }
    void terminate(const RunningProgram&) override {}
    void forceTerminate(const RunningProgram&) override {}
#if !defined(UNDECIDED_launch)
    Status launch(const fs::path&, const Environment&) override {
        return Status::success();
    }
#endif
};

}  // namespace

// Where a run would stand it over the machine.
void keepChangesAway(System& machine) {
    KeepsChangesAway wrapper(machine);
    (void)wrapper;
}

}  // namespace morlune
