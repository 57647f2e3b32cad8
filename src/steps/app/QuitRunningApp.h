#pragma once

#include "platform/System.h"

namespace morlune {

// Asks every running copy of the app (and of its predecessor) to quit, waits up to three
// seconds for them, checking again as soon as one exits and at least every tenth of a second,
// then forces those still running. Returns at once when none runs. The copy that started this
// installer (an app running its own update) is not one of them: it is left running.
void quitRunningApp(System& system);
// True when a copy that `quitRunningApp` would quit is running.
bool isAppRunning(System& system);

}  // namespace morlune
