#pragma once

#include <map>

#include "support/TestSystem.h"

namespace morlune::test {

// The test system with chosen calls failing as the machine would fail them: the n-th call of
// one operation gives an OS error, everything else goes through. Lets a test break a sequence
// in its middle (the second of three copies, the rename after a write) without root tricks.
class FaultySystem : public TestSystem {
  public:
    enum class Operation { copy, move, remove, makeFolder, readFile, writeFile };

    using TestSystem::TestSystem;

    // The `nth` call (from 1) of `operation` from now on fails with `osError`.
    void fail(Operation operation, int nth, int osError);

    Status copy(const fs::path& from, const fs::path& to) override;
    Status move(const fs::path& from, const fs::path& to) override;
    Status remove(const fs::path& path) override;
    Status makeFolder(const fs::path& path) override;
    Result<std::string> readFile(const fs::path& path) override;
    Status writeFileAtomically(const fs::path& path, const std::string& bytes) override;

  private:
    struct Fault {
        int callsLeft;
        int osError;
    };
    // The error this call must fail with; 0 to let it through.
    int faultOf(Operation operation);

    std::map<Operation, Fault> faults_;
};

}  // namespace morlune::test
