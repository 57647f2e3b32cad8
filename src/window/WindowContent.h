#pragma once

#include <QIcon>
#include <QWidget>
#include <map>

#include "domain/StepResult.h"
#include "window/ButtonSlot.h"
#include "window/CapabilityCard.h"
#include "window/GlowView.h"
#include "window/IconView.h"
#include "window/LinkButton.h"
#include "window/PillButton.h"
#include "window/ProgressBar.h"
#include "window/ReloadHintView.h"
#include "window/TextLabel.h"
#include "window/WindowWords.h"

namespace morlune {

// The installer window's content, 440 wide: the app icon on its glow, the headline, the subhead,
// the row of step cards, the reload hint, the slot of the primary button and progress bar, and
// the uninstall link, stacked top to bottom at fixed sizes and gaps, in this order as children.
// Hidden views keep their place; only the reload hint collapses, to no height and no gap.
class WindowContent : public QWidget {
    Q_OBJECT

  public:
    // Its views showing `words`.
    WindowContent(const QIcon& icon, const WindowWords& words, QWidget* parent = nullptr);

    TextLabel* headline() const { return headline_; }
    TextLabel* subhead() const { return subhead_; }
    CapabilityCard* card(InstallStep step) const { return cards_.at(step); }
    ReloadHintView* reloadHint() const { return reloadHint_; }
    PillButton* primary() const { return primary_; }
    ProgressBar* progress() const { return progress_; }
    ButtonSlot* slot() const { return slot_; }
    LinkButton* uninstallButton() const { return uninstallButton_; }

    bool isHintExpanded() const { return hintExpanded_; }
    // Shows the reload hint with a gap of 14 above it at the height its text needs, or hides
    // it and takes its room away.
    void setHintExpanded(bool expanded);

    // The fitting size: 440 wide, as high as the stack of views with the hint as it is now.
    QSize sizeHint() const override;
    // Places every view for the current width at once, also while the window is hidden.
    void layOut();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    struct Frames;
    Frames frames() const;

    GlowView* glow_;
    IconView* icon_;
    TextLabel* headline_;
    TextLabel* subhead_;
    QWidget* cardRow_;
    std::map<InstallStep, CapabilityCard*> cards_;
    ReloadHintView* reloadHint_;
    PillButton* primary_;
    ProgressBar* progress_;
    ButtonSlot* slot_;
    LinkButton* uninstallButton_;
    bool hintExpanded_ = false;
};

}  // namespace morlune
