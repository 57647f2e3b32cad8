#pragma once

#include <QLabel>

#include "theme/Palette.h"

namespace morlune {

// A label in the installer's palette and font. Its text is centred and wraps at word boundaries
// onto at most `maxLines` lines, the last one cut with an ellipsis when the text goes on; a cut
// text is whole in the tooltip and the accessible description. The colour follows the light or
// dark appearance.
class TextLabel : public QLabel {
    Q_OBJECT

  public:
    TextLabel(const QFont& font, const ThemeColor& color, int maxLines, QWidget* parent = nullptr);

    // The height of one line of the label's font.
    int lineHeight() const;
    // Takes the place of QLabel's: also offers the whole text where it is cut.
    void setText(const QString& text);
    // True when the text does not fit into `maxLines` lines of the label's width.
    bool isCut() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The lines as shown, the last one cut when the text goes on.
    struct Shown {
        QStringList lines;
        bool cut = false;
    };
    Shown shownLines() const;
    void offerWholeText();

    ThemeColor color_;
    int maxLines_;
};

}  // namespace morlune
