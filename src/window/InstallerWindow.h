#pragma once

#include <QIcon>
#include <QPointer>
#include <QWidget>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "window/WindowContent.h"

namespace morlune {

// What one step's card shows: its look and its line of status.
struct CardShown {
    InstallStep step;
    CapabilityCard::State state;
    QString status;
};

// The window before any run: the app's name over `subhead`, every card idle, and the primary
// button offering `action`.
struct FirstState {
    QString subhead;
    QString action;
    // The uninstall link shows under the button.
    bool offersUninstall = false;
    // The cards' statuses; a card not named keeps the one it was built with.
    std::map<InstallStep, QString> statuses{};
};

// The window once a run has ended: its texts, the cards named, and the primary button offering
// `action` again.
struct RunEnd {
    QString headline;
    QString subhead;
    // In the order given; a card not named stays as it is.
    std::vector<CardShown> cards;
    QString action;
};

// The installer's only window: titled and closable, neither resizable nor minimisable, always
// exactly as large as its content's fitting size. A passive view: it shows what it is told by
// the intents below, each named after what the user sees, and tells what the user did, by mouse
// or keyboard (Return or Enter presses the focused uninstall link, else the primary button
// whenever it is shown and enabled; Tab moves between the two; Space presses the focused one;
// Ctrl+W closes). Which view shows what, and in which colour, is its own business.
class InstallerWindow : public QWidget {
    Q_OBJECT

  public:
    // Its own words are `words`; what it shows of a run comes in words too.
    InstallerWindow(const QIcon& icon, const WindowWords& words);

    // The window as the user first sees it, installed or not.
    void showFirstState(const FirstState& state);
    // A run under way: `headline` over `note`, every card idle, the progress bar where the
    // button was, neither the uninstall link nor the reload hint.
    void showRunning(const QString& headline, const QString& note);
    // `step`'s card turns and says `status`; the bar moves to the share of the steps before it;
    // `note` goes under the run's headline.
    void showStepRunning(InstallStep step, const QString& status, const QString& note);
    // The run waits for another installer: `headline` and `note` say so, the bar stands still.
    void showWaitingForOtherInstaller(const QString& headline, const QString& note);
    // A finished install: the primary button in the colour of success when `allSet`, and the
    // reload hint, collapsed when there is none.
    void showResults(const RunEnd& end, bool allSet, const std::optional<ReloadHint>& reloadHint);
    // A finished uninstall, complete or not: no uninstall link and no reload hint.
    void showUninstalled(const RunEnd& end);

    // Sizes the window to its content's fitting size, keeping its top edge.
    void fitToContent();
    // Centres the window on its screen.
    void centre();
    // Gives the keyboard focus to the primary button.
    void focusPrimary();
    // The content's geometry as text; see layoutReport in LayoutReport.h.
    QString layoutReport() const;

    // The views as they stand, to read only: for tests and the gallery. All none once the
    // content has been destroyed.
    struct Views {
        const TextLabel* headline = nullptr;
        const TextLabel* subhead = nullptr;
        std::map<InstallStep, const CapabilityCard*> cards;
        const ReloadHintView* reloadHint = nullptr;
        const PillButton* primary = nullptr;
        const ProgressBar* progress = nullptr;
        const LinkButton* uninstallButton = nullptr;

        const CapabilityCard* card(InstallStep step) const { return cards.at(step); }
    };
    Views views() const;

  signals:
    void primaryClicked();
    void uninstallClicked();

  private:
    // Sets the headline and the subhead, which a screen reader also reads as the primary
    // button's description.
    void setMessage(const QString& headline, const QString& subhead);
    void setSubhead(const QString& subhead);
    void showCards(const std::vector<CardShown>& cards);
    // The end that an install and an uninstall share: the bar full and the button back.
    void showRunEnd(const RunEnd& end, const ThemeColor& fill);
    // Expands or collapses the reload hint; the window grows or shrinks downward, its top edge
    // staying where it is.
    void setHintExpanded(bool expanded);

    QPointer<WindowContent> content_;
    // Return answers the primary button from anywhere; not after an uninstall.
    bool primaryIsDefault_ = true;
};

}  // namespace morlune
