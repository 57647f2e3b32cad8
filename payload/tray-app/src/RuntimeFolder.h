#pragma once

#include <QString>

namespace morlune::tray_app {

// Where the app's lock, its socket and ssh's control sockets live: a folder only the user can
// write into. XDG_RUNTIME_DIR when it is the user's with mode 0700 (made so where missing); else
// morlune-<uid> in the temporary folder, else ~/.morlune-runtime, each made 0700 where missing
// and taken only when it is the user's and nobody else can write into it. Empty when there is
// none: the app then runs unguarded (every claim succeeds) and ssh without multiplexing.
QString runtimeFolder();

}  // namespace morlune::tray_app
