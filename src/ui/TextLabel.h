#pragma once

#include <QLabel>

#include "ui/IColor.h"

namespace morlune {

// A label in the installer's palette and font. Its text is centred and wraps at word boundaries
// onto at most `maxLines` lines, the last one cut with an ellipsis when the text goes on; the
// colour follows the light or dark appearance.
class TextLabel : public QLabel {
    Q_OBJECT

  public:
    TextLabel(const QFont& font, const ThemeColor& color, int maxLines, QWidget* parent = nullptr);

    // The height of one line of the label's font.
    int lineHeight() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ThemeColor color_;
    int maxLines_;
};

}  // namespace morlune
