#pragma once

#include "platform/posix/PosixSystem.h"

namespace morlune::test {

// The machine itself, for the tests that work on it directly, as the installer's entry does.
inline System& realSystem() {
    static PosixSystem system;
    return system;
}

}  // namespace morlune::test
