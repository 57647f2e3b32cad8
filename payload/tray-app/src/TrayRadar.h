#pragma once

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <optional>

#include "Language.h"
#include "RadarView.h"

namespace morlune::tray_app {

// The radar in the desktop's tray: its icon says the most urgent standing, its tooltip counts
// the sessions and its menu lists them, then "Start at login" (where the app is installed),
// "Open sessions folder", "Add a machine…", "Clear finished" (while a session has ended), "Update
// to 1.1" (while the system carries a newer Morlune, named by its version) and "Quit".
class TrayRadar : public QObject, public RadarView {
    Q_OBJECT

  public:
    explicit TrayRadar(Language language, QObject* parent = nullptr);

    void show(const Overview& overview) override;
    void tell(const std::string& message) override;
    void showStartAtLogin(bool on) override;
    void showNotifyWhenNeeded(bool on) override;
    void offerUpdate(const std::string& version) override;
    QMenu* menu() { return &menu_; }
    QSystemTrayIcon* icon() { return &tray_; }

  signals:
    // The user ticked or cleared "Start at login".
    void startAtLoginChosen(bool on);
    void notifyWhenNeededChosen(bool on);
    void openFolderRequested();
    void addHostRequested();
    void clearEndedRequested();
    void updateRequested();
    void uninstallRequested();
    // The user chose a session: its working folder as recorded, and its machine ("" for this
    // one).
    void sessionChosen(const std::string& folder, const std::string& host);
    void quitRequested();
    // The menu is about to open: a chance to bring its ages up to date.
    void aboutToShowMenu();

  private:
    Language language_;
    QMenu menu_;
    QSystemTrayIcon tray_;
    QAction startAtLogin_;
    QAction notifyWhenNeeded_;
    QAction openFolder_;
    QAction addHost_;
    QAction clearEnded_;
    QAction update_;
    QAction uninstall_;
    QAction quit_;
    std::optional<Look> look_;
};

}  // namespace morlune::tray_app
