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
    void tell(const std::string& message) override;
    QSize sizeHint() const override;

    const QListWidget& list() const { return list_; }
    const QLabel& summary() const { return summary_; }

  signals:
    void openFolderRequested();
    // The user chose a session: its working folder as recorded.
    void sessionChosen(const std::string& folder);
    void quitRequested();

  private:
    QLabel summary_;
    QLabel message_;
    QListWidget list_;
    QPushButton openFolder_;
    QPushButton quit_;
};

}  // namespace morlune::radar
