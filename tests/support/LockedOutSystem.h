#pragma once

#include <chrono>
#include <memory>

#include "platform/PassThroughSystem.h"
#include "support/RealSystem.h"

namespace morlune::test {

// Another system on which another installer holds the lock for as long as `holdFor` of the
// engine's sleeping; time passes only when the engine sleeps, so the wait is measured without
// waiting.
class LockedOutSystem : public PassThroughSystem {
  public:
    LockedOutSystem(System& target, const fs::path& lockFile, std::chrono::milliseconds holdFor)
        : PassThroughSystem(target),
          other_(test::realSystem().tryLockExclusively(lockFile).value().release()),
          holdFor_(holdFor) {}
    std::chrono::steady_clock::time_point steadyNow() override { return now_; }
    void sleepFor(std::chrono::milliseconds duration) override {
        now_ += duration;
        slept += duration;
        if (slept >= holdFor_) other_.reset();
    }
    std::chrono::milliseconds slept{0};

  private:
    std::unique_ptr<HeldLock> other_;
    std::chrono::milliseconds holdFor_;
    std::chrono::steady_clock::time_point now_;
};

}  // namespace morlune::test
