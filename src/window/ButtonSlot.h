#pragma once

#include <QWidget>

#include "window/PillButton.h"
#include "window/ProgressBar.h"

namespace morlune {

// The place under the cards that holds the primary button, centred at its own size, and the
// progress bar, across the slot 14 in from each side and centred in height. Only one of the two
// is shown at a time; both keep their place.
class ButtonSlot : public QWidget {
    Q_OBJECT

  public:
    ButtonSlot(PillButton* primary, ProgressBar* progress, QWidget* parent = nullptr);

    // Shows the primary button, enabled, titled `title` on `fill`, where the bar was.
    void showButton(const QString& title, const ThemeColor& fill);
    // Shows the bar, moved to `value`, where the button was.
    void showProgress(qreal value);

    // Places the two at once, also while the window is hidden.
    void placeChildren();

  protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    PillButton* primary_;
    ProgressBar* progress_;
};

}  // namespace morlune
