#include "support/Eventually.h"

#include <algorithm>
#include <thread>

namespace morlune::test {

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    // Short looks first, for what is nearly there; then a little longer, to leave the machine
    // to the work being waited for.
    std::chrono::milliseconds pause(1);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= until) return condition();
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace morlune::test
