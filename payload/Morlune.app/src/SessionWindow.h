#pragma once

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include "Language.h"
#include "RadarView.h"

namespace morlune::radar {

// The radar where the desktop has no tray: a small plain window with the tray's tooltip and
// menu laid out in it. Closing it ends the app, as "Quit" does.
class SessionWindow : public QWidget, public RadarView {
    Q_OBJECT

  public:
    explicit SessionWindow(Language language, QWidget* parent = nullptr);

    void show(const Overview& overview) override;
    QSize sizeHint() const override;

    const QListWidget& list() const { return list_; }
    const QLabel& summary() const { return summary_; }

  signals:
    void openFolderRequested();
    void quitRequested();

  private:
    QLabel summary_;
    QListWidget list_;
    QPushButton openFolder_;
    QPushButton quit_;
};

}  // namespace morlune::radar
