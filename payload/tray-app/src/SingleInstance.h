#pragma once

#include <QLockFile>
#include <QString>

namespace morlune::tray_app {

// One running app per user: the first to claim the lock in the user's runtime folder holds it
// until it exits. A lock left by an app that died is taken over.
class SingleInstance {
  public:
    explicit SingleInstance(const QString& runtimeFolder);
    // True when this process is now the one instance; false when another one runs.
    [[nodiscard]] bool claim();

    // The user's runtime folder (XDG_RUNTIME_DIR, else a private folder Qt makes, else a
    // folder of the user's name in the temporary folder).
    static QString runtimeFolder();

  private:
    QLockFile lock_;
};

}  // namespace morlune::tray_app
