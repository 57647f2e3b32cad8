#pragma once

#include <QFont>
#include <QTextLayout>
#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "window/KeyCap.h"
#include "window/WindowWords.h"

namespace morlune {

// The amber strip that asks the user to reload the editors that just received the extension: a
// circular arrow, a sentence naming the editors (up to two lines), and the key caps of
// Ctrl+Shift+P, which opens the command palette of the editors on Linux, followed by what to
// choose. Its height follows the sentence's. A screen reader reads the sentence as its name and the
// instruction, keys included, as its description.
class ReloadHintView : public QWidget {
    Q_OBJECT

  public:
    // Without words until configured.
    explicit ReloadHintView(QWidget* parent = nullptr);

    // Shows `hint`'s words; replaces what an earlier call set.
    void configure(const ReloadHint& hint);

    // The sentence that names the editors, and the instruction after the key caps.
    QString line1() const { return leadIn_ + body_; }
    QString line2() const { return instruction_; }

    // As wide as the window's content gives it, which wraps the sentence at 340.
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void recolor();
    void placeCaps();
    qreal line1Width(qreal width) const;
    // Lays out `layout`, made from the sentence, at `width`: its lead-in bold, at most two lines.
    void layOutLine1(QTextLayout& layout, qreal width) const;
    qreal line1Height(qreal width) const;

    std::array<KeyCap*, 3> caps_;
    QString leadIn_;
    QString body_;
    QString instruction_;
    QFont regular_;
    QFont bold_;

    QColor background_;
    QColor border_;
    QColor amber_;
    QColor bodyColor_;
    QColor instructionColor_;
};

}  // namespace morlune
