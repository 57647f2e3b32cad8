#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
#include <optional>
#include <vector>

#include "Language.h"
#include "RadarView.h"
#include "SessionRow.h"

namespace morlune::tray_app {

// The radar where the desktop has no tray, in the installer's look: the radar icon and a line
// that counts the sessions, a card per session (see `SessionRow`) or one friendly line when there
// are none, then "Start at login" (where the app is installed), "Add a machine…" on a line of
// its own, "Open sessions folder", "Clear finished" (while a session has ended), "Update Morlune"
// (while the system carries a newer one, with the update's report above the buttons once it runs)
// and "Quit". Light or dark as the desktop's palette is. Ctrl+W and Esc hide it, until the app is
// brought forward; closing it ends the app where it is the only view, as "Quit" does.
class SessionWindow : public QWidget, public RadarView {
    Q_OBJECT

  public:
    explicit SessionWindow(Language language, QWidget* parent = nullptr);

    // Shows `overview`, and the window with it unless the user hid it.
    void show(const Overview& overview) override;
    // Shows the window even where the user hid it, and raises it above the others.
    void bringForward();
    void tell(const std::string& message) override;
    void showStartAtLogin(bool on) override;
    void showNotifyWhenNeeded(bool on) override;
    void offerUpdate(bool offered) override;
    // Starts the update's report afresh, and adds a line to it.
    void showUpdating();
    void reportUpdate(const QString& line);
    QSize sizeHint() const override;

    const std::vector<SessionRow*>& rows() const { return rows_; }
    const std::vector<QLabel*>& headings() const { return headings_; }
    const QLabel& summary() const { return summary_; }
    const QLabel& empty() const { return empty_; }
    const QLabel& message() const { return message_; }
    const QLabel& scrollHint() const { return scrollHint_; }
    QPushButton& clearEnded() { return clearEnded_; }
    QPushButton& update() { return update_; }
    QPushButton& addHost() { return addHost_; }
    const QLabel& updateReport() const { return updateReport_; }
    QScrollArea& list() { return scroll_; }

  signals:
    void startAtLoginChosen(bool on);
    void notifyWhenNeededChosen(bool on);
    void openFolderRequested();
    void addHostRequested();
    void quitRequested();
    // The user chose a session: its working folder as recorded.
    void sessionChosen(const std::string& folder, const std::string& host);
    // The user dismissed a session that ended: the name of its record.
    void dismissed(const std::string& record);
    void clearEndedRequested();
    void updateRequested();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void applyTheme();
    void showIcon();
    // Says how many rows lie below what the list shows, where it scrolls.
    void showScrollHint();

    Language language_;
    QLabel icon_;
    QLabel title_;
    QLabel summary_;
    QScrollArea scroll_;
    QWidget list_;
    QVBoxLayout* rowsLayout_;
    std::vector<SessionRow*> rows_;
    // Where other machines are followed, one above the sessions of each machine.
    std::vector<QLabel*> headings_;
    QLabel empty_;
    QLabel scrollHint_;
    QLabel note_;
    QLabel message_;
    QLabel updateReport_;
    QCheckBox startAtLogin_;
    QCheckBox notifyWhenNeeded_;
    QPushButton openFolder_;
    QPushButton addHost_;
    QPushButton clearEnded_;
    QPushButton update_;
    QPushButton quit_;
    std::optional<Look> look_;
    bool hiddenByUser_ = false;
};

}  // namespace morlune::tray_app
