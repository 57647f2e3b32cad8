#pragma once

#include <chrono>
#include <functional>

namespace morlune::test {

// Waits for something another process or thread brings about: true as soon as `condition`
// holds, false when it still does not by `deadline` from now. Looks often, so a test waits only
// as long as the event takes; the deadline is room for a busy machine, never a measure.
bool eventually(const std::function<bool()>& condition,
                std::chrono::milliseconds deadline = std::chrono::seconds(10));

}  // namespace morlune::test
