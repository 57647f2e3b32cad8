#pragma once

#include "platform/Files.h"
#include "platform/Processes.h"
#include "platform/Surroundings.h"

namespace morlune {

// Everything the installer asks of the machine: its files, other processes, and its
// surroundings. Abstract so that tests can point the home and the payload into a temporary
// folder and record the runs of tools that Linux lacks; the real implementation is
// `PosixSystem` (posix/), which the process entry builds once and hands down. A function that
// needs only one part takes that part.
// Implementations are used from one thread at a time.
class System : public Files, public Processes, public Surroundings {};

}  // namespace morlune
