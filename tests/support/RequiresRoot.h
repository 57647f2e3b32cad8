#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

namespace morlune::test {

// What only root can arrange: an immutable file (which then stops root too), files of another
// user, a child that gives up root. The tests of such cases run in full as root, as CI runs
// them, and are skipped, not failed, where an ordinary user runs the suite.
inline bool runsAsRoot() {
    return ::geteuid() == 0;
}

}  // namespace morlune::test

// At the start of a test that only root can arrange.
#define MORLUNE_REQUIRES_ROOT()                                              \
    do {                                                                     \
        if (!::morlune::test::runsAsRoot()) GTEST_SKIP() << "requires root"; \
    } while (false)
