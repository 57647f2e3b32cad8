#pragma once

#include <map>

#include "platform/PassingOn.h"

namespace morlune::test {

// Another system with chosen calls failing as the machine would fail them: the n-th call of
// one operation gives an OS error, everything else goes through. Lets a test break a sequence
// in its middle (the second of three copies, the rename after a write) without root tricks. The
// run's own bookkeeping and what is done to other processes pass on as they are.
class FaultySystem : public PassingOnProcessActions<PassingOnBookkeeping<SystemWrapper>> {
  public:
    enum class Operation {
        copy,
        move,
        exchange,
        remove,
        makeFolder,
        readFile,
        writeFile,
        replaceFile,
        writeNewFile,
        setMode
    };

    using PassingOnProcessActions::PassingOnProcessActions;

    // The `nth` call (from 1) of `operation` from now on fails with `osError`.
    void fail(Operation operation, int nth, int osError);
    // Every call of `operation` from now on fails with `osError`.
    void failAlways(Operation operation, int osError);
    // Every removal of exactly `path` fails with `osError`, as for an immutable file, until
    // `osError` 0 lifts it.
    void failToRemove(const fs::path& path, int osError);

    Status copy(const fs::path& from, const fs::path& to) override;
    Status move(const fs::path& from, const fs::path& to) override;
    Status exchange(const fs::path& first, const fs::path& second) override;
    // One file at a time, so that a fault can fall between two of a batch.
    Status replaceFiles(const std::vector<FileToPlace>& files) override;
    Status writeNewFile(const fs::path& path, const std::string& bytes) override;
    Status remove(const fs::path& path, const fs::path& within) override;
    Status makeFolder(const fs::path& path) override;
    Result<std::string> readFile(const fs::path& path) override;
    Status writeFileAtomically(const fs::path& path, const std::string& bytes) override;
    Status setMode(const fs::path& path, fs::perms mode) override;
    // Never fails, so passed on as it is.
    void removeAttribute(const fs::path& path, const std::string& name) override {
        target().removeAttribute(path, name);
    }

  private:
    struct Fault {
        int callsLeft;  // 0: every call
        int osError;
    };
    // The error this call must fail with; 0 to let it through.
    int faultOf(Operation operation);

    std::map<Operation, Fault> faults_;
    std::map<fs::path, int> stuck_;
};

}  // namespace morlune::test
