#pragma once

#include <QObject>
#include <QProcess>

#include "Language.h"

namespace morlune::tray_app {

// "Uninstall Morlune…" in the app's menu: asks first, with Cancel as the answer Return gives;
// then runs the uninstaller the app carries (Uninstaller.h) for this user, shows its report and
// quits the app. The uninstall leaves the app that started it running (it is the uninstaller's
// parent), so that the report can be shown from it; its bundle goes meanwhile, which a running
// program on Linux outlives.
class AppUninstall : public QObject {
    Q_OBJECT

  public:
    explicit AppUninstall(Language language, QObject* parent = nullptr);

    // Asks, and on the user's yes starts the uninstaller; a second request while one runs is
    // ignored.
    void request();

  private:
    void finish();

    Language language_;
    QProcess* running_ = nullptr;
};

}  // namespace morlune::tray_app
