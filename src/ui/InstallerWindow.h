#pragma once

#include <QIcon>
#include <QPointer>
#include <QWidget>

#include "ui/WindowContent.h"

namespace morlune {

// The installer's only window: titled and closable, neither resizable nor minimisable, always
// exactly as large as its content's fitting size. A passive view: it shows what it is given and
// tells what the user did, by mouse or keyboard (Return or Enter presses the focused uninstall
// link, else the primary button whenever it is shown and enabled; Tab moves between the two;
// Space presses the focused one; Ctrl+W closes).
class InstallerWindow : public QWidget {
    Q_OBJECT

  public:
    explicit InstallerWindow(const QIcon& icon);

    // None only once the content has been destroyed; the views below belong to it.
    WindowContent* contentView() const { return content_; }
    TextLabel* headline() const { return content_->headline(); }
    TextLabel* subhead() const { return content_->subhead(); }
    CapabilityCard* card(InstallStep step) const { return content_->card(step); }
    ReloadHintView* reloadHint() const { return content_->reloadHint(); }
    PillButton* primary() const { return content_->primary(); }
    ProgressBar* progress() const { return content_->progress(); }
    LinkButton* uninstallButton() const { return content_->uninstallButton(); }

    // Sets the headline and the subhead, which a screen reader also reads as the primary
    // button's description.
    void setMessage(const QString& headline, const QString& subhead);
    // Expands or collapses the reload hint; the window grows or shrinks downward, its top edge
    // staying where it is.
    void setHintExpanded(bool expanded);
    // Sizes the window to its content's fitting size, keeping its top edge.
    void fitToContent();
    // Centres the window on its screen.
    void centre();
    // Gives the keyboard focus to the primary button.
    void focusPrimary();

  signals:
    void primaryClicked();
    void uninstallClicked();

  private:
    QPointer<WindowContent> content_;
};

}  // namespace morlune
