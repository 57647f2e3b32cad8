#pragma once

#include <map>

#include "support/TestSystem.h"

namespace morlune::test {

// Thrown by a FaultySystem at its kill point: nothing of the run goes on after it, as after a
// `kill -9`, except that destructors run.
struct Killed {};

// The test system with chosen calls failing as the machine would fail them: the n-th call of
// one operation gives an OS error, everything else goes through. Lets a test break a sequence
// in its middle (the second of three copies, the rename after a write) without root tricks.
// It can also stop the run dead after the n-th change to the disk, to show what a kill there
// leaves behind.
class FaultySystem : public TestSystem {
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
        writeNewFile
    };

    using TestSystem::TestSystem;

    // The `nth` call (from 1) of `operation` from now on fails with `osError`.
    void fail(Operation operation, int nth, int osError);
    // Every call of `operation` from now on fails with `osError`.
    void failAlways(Operation operation, int osError);
    // Every removal of exactly `path` fails with `osError`, as for an immutable file, until
    // `osError` 0 lifts it.
    void failToRemove(const fs::path& path, int osError);
    // After `changes` more calls that change the disk, the next one throws Killed instead.
    void killAfter(int changes) { changesLeft_ = changes; }
    // How many calls changed the disk so far.
    int changes() const { return changes_; }

    Status copy(const fs::path& from, const fs::path& to) override;
    Status move(const fs::path& from, const fs::path& to) override;
    Status exchange(const fs::path& first, const fs::path& second) override;
    Status setMode(const fs::path& path, fs::perms mode) override;
    // One file at a time, so that a fault or a kill can fall between two of a batch.
    Status replaceFiles(const std::vector<FileToPlace>& files) override;
    Status writeNewFile(const fs::path& path, const std::string& bytes) override;
    Status remove(const fs::path& path, const fs::path& within) override;
    Status makeFolder(const fs::path& path) override;
    Result<std::string> readFile(const fs::path& path) override;
    Status writeFileAtomically(const fs::path& path, const std::string& bytes) override;

  private:
    struct Fault {
        int callsLeft;  // 0: every call
        int osError;
    };
    // The error this call must fail with; 0 to let it through.
    int faultOf(Operation operation);
    // Counts a call that changes the disk, and throws Killed at the kill point.
    void change();

    std::map<Operation, Fault> faults_;
    std::map<fs::path, int> stuck_;
    int changesLeft_ = -1;
    int changes_ = 0;
};

}  // namespace morlune::test
