#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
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
// its own, "Open sessions folder", "Clear finished" (while a session has ended) and "Quit"; above them, while the system carries a newer
// Morlune, "Update to 1.1", with one line beside it on the update: while it runs, once it is done,
// or why it did not happen, with the installer's report under a "Details" disclosure. Light or
// dark as the desktop's palette is. It keeps its natural width whatever it shows, and asks for
// exactly its natural size, so that a tiling compositor floats it rather than stretching it.
// Ctrl+W and Esc hide it, until the app is brought forward; closing it ends the app where it is the
// only view, as "Quit" does.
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
    void offerUpdate(const std::string& version) override;
    // The update to `version` runs: its line says so, and its report starts afresh.
    void showUpdating(const std::string& version);
    // Adds a line of the installer's report, which "Details" shows once the update failed.
    void reportUpdate(const QString& line);
    // The update did not happen, for the reason `why`: the report can be disclosed, and the
    // offer, standing again, has the focus.
    void showUpdateFailed(const QString& why);
    // The update's line says `line` ("Morlune was updated to 1.1."), without a report.
    void showUpdateLine(const QString& line);
    QSize sizeHint() const override;

    const std::vector<SessionRow*>& rows() const { return rows_; }
    const std::vector<QLabel*>& headings() const { return headings_; }
    const QLabel& summary() const { return summary_; }
    const QLabel& empty() const { return empty_; }
    const QLabel& message() const { return message_; }
    const QLabel& scrollHint() const { return scrollHint_; }
    QPushButton& clearEnded() { return clearEnded_; }
    QPushButton& update() { return update_; }
    const QLabel& updateLine() const { return updateLine_; }
    QToolButton& details() { return details_; }
    const QPlainTextEdit& updateReport() const { return updateReport_; }
    QPushButton& addHost() { return addHost_; }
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
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void applyTheme();
    void showIcon();
    // Says how many rows lie below what the list shows, where it scrolls.
    void showScrollHint();
    // Asks for the natural size, no more and no less.
    void fitNaturalSize();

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
    QLabel updateLine_;
    QToolButton details_;
    QPlainTextEdit updateReport_;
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
