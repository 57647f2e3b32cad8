#pragma once

#include "platform/PassThroughSystem.h"

namespace morlune::test {

// Another system whose wall clock stands still at one moment, so that dated names are known in
// advance.
class FixedClock : public PassThroughSystem {
  public:
    FixedClock(System& target, std::chrono::system_clock::time_point at)
        : PassThroughSystem(target), at_(at) {}
    std::chrono::system_clock::time_point now() override { return at_; }

  private:
    std::chrono::system_clock::time_point at_;
};

}  // namespace morlune::test
