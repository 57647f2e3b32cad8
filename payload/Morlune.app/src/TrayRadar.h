#pragma once

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <optional>

#include "Language.h"
#include "RadarView.h"

namespace morlune::radar {

// The radar in the desktop's tray: its icon says the most urgent standing, its tooltip counts
// the sessions and its menu lists them, then "Open sessions folder" and "Quit".
class TrayRadar : public QObject, public RadarView {
    Q_OBJECT

  public:
    explicit TrayRadar(Language language, QObject* parent = nullptr);

    void show(const Overview& overview) override;
    QMenu* menu() { return &menu_; }
    QSystemTrayIcon* icon() { return &tray_; }

  signals:
    void openFolderRequested();
    void quitRequested();
    // The menu is about to open: a chance to bring its ages up to date.
    void aboutToShowMenu();

  private:
    QMenu menu_;
    QSystemTrayIcon tray_;
    QAction openFolder_;
    QAction quit_;
    std::optional<Look> look_;
};

}  // namespace morlune::radar
