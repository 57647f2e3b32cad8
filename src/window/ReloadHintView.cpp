/*
 * Paints the strip's box, arrow and two lines of text itself and leaves only the keys to child
 * widgets. layOutLine1() serves both measuring and painting, so the height that line1Height()
 * reports is the height drawn, and the strip's height and the caps' position follow from it. The
 * caps must be placed again whenever the words or the width change, because paintEvent() reads
 * their geometry to position the second line.
 */
#include "window/ReloadHintView.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>
#include <cmath>

#include "theme/Fonts.h"
#include "theme/Palette.h"
#include "theme/RoundedBox.h"
#include "window/Symbols.h"

namespace morlune {

namespace {

constexpr qreal radius = 10;
constexpr qreal sideInset = 12;
constexpr qreal glyphTop = 10;
constexpr qreal glyphSide = 15;
constexpr qreal glyphGap = 9;
constexpr qreal line1Top = 9;
// 12 + 15 + 9 = 36, the left edge of both the sentence and the caps.
constexpr qreal line1Left = sideInset + glyphSide + glyphGap;
constexpr int line1MaxLines = 2;
constexpr qreal line1PreferredWidth = 340;
constexpr qreal capsGap = 6;
constexpr int capSpacing = 3;
constexpr qreal line2Gap = 7;
constexpr qreal capHeight = 17;
constexpr qreal bottomInset = 10;
constexpr qreal textSize = 11.5;

}  // namespace

ReloadHintView::ReloadHintView(QWidget* parent)
    : QWidget(parent),
      caps_{new KeyCap(QStringLiteral("Ctrl"), this), new KeyCap(QStringLiteral("Shift"), this),
            new KeyCap(QStringLiteral("P"), this)},
      regular_(Fonts::rounded(textSize)),
      bold_(Fonts::rounded(textSize, QFont::Bold)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Makes a parent layout ask heightForWidth() instead of relying on the preferred height alone.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    recolor();
    placeCaps();
}

void ReloadHintView::configure(const ReloadHint& hint) {
    leadIn_ = hint.leadIn;
    body_ = hint.body;
    instruction_ = hint.instruction;
    // A screen reader hears the whole instruction, keys included, which the strip shows in
    // pieces.
    setAccessibleName(line1());
    setAccessibleDescription(hint.description);
    // New words may wrap to a different number of lines, which moves the caps; updateGeometry()
    // then tells the layout that the height may have changed too.
    placeCaps();
    updateGeometry();
    update();
}

QSize ReloadHintView::sizeHint() const {
    // 340 + 36 + 12 = 388, from which line1Width() takes the insets off again to get 340.
    const int width = int(line1PreferredWidth + line1Left + sideInset);
    return {width, heightForWidth(width)};
}

int ReloadHintView::heightForWidth(int width) const {
    // A sentence 28 high gives 9 + 28 + 6 + 17 + 10 = 70.
    return int(std::ceil(line1Top + line1Height(width) + capsGap + capHeight + bottomInset));
}

void ReloadHintView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedBox(painter, rect(), radius, background_, border_);
    Symbols::paint(painter, QStringLiteral("arrow.clockwise"),
                   QRectF(sideInset, glyphTop, glyphSide, glyphSide), amber_, QFont::Bold);

    // The method needs this-> because the local variable of the same name already hides it in its
    // own initialiser.
    QTextLayout line1(this->line1(), regular_, this);
    layOutLine1(line1, width());
    line1.draw(&painter, QPointF(line1Left, line1Top));

    const QRect caps = caps_.back()->geometry();
    // QRect::right() is the last pixel inside, hence the 1: a cap at 100 and 18 wide has its right
    // at 117, and the text starts at 118 + 7 = 125.
    const qreal line2Left = caps.right() + 1 + line2Gap;
    const QFontMetricsF metrics(regular_, this);
    // QRect::center() rounds down to a whole pixel, and the 0.5 restores the true middle of a cap
    // 17 high: at y 29 the centre reads 37, while the middle is 37.5.
    const QRectF line2(line2Left, caps.center().y() + 0.5 - metrics.height() / 2,
                       width() - sideInset - line2Left, metrics.height());
    painter.setFont(regular_);
    painter.setPen(instructionColor_);
    painter.drawText(line2, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(instruction_, Qt::ElideRight, line2.width()));
}

void ReloadHintView::resizeEvent(QResizeEvent* event) {
    placeCaps();
    QWidget::resizeEvent(event);
}

void ReloadHintView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) recolor();
    QWidget::changeEvent(event);
}

void ReloadHintView::recolor() {
    const QPalette& palette = this->palette();
    background_ = Palette::amber().withAlpha(0.13).resolve(palette);
    border_ = Palette::amber().withAlpha(0.34).resolve(palette);
    amber_ = Palette::amber().resolve(palette);
    bodyColor_ = Palette::text().resolve(palette);
    instructionColor_ = Palette::text2().resolve(palette);
    update();
}

void ReloadHintView::placeCaps() {
    // The caps sit under the sentence, lined up with its start.
    QPointF origin(line1Left, line1Top + line1Height(width()) + capsGap);
    for (KeyCap* cap : caps_) {
        // No layout manages the caps, so their size has to be set here along with their position.
        cap->setGeometry(QRect(origin.toPoint(), cap->sizeHint()));
        origin.rx() += cap->width() + capSpacing;
    }
}

qreal ReloadHintView::line1Width(qreal width) const {
    // A strip narrower than its insets would give a negative width: 40 - 36 - 12 = -8 becomes 0.
    return std::max<qreal>(width - line1Left - sideInset, 0);
}

void ReloadHintView::layOutLine1(QTextLayout& layout, qreal width) const {
    QTextCharFormat leadIn;
    leadIn.setFont(bold_);
    leadIn.setForeground(amber_);
    QTextCharFormat body;
    body.setFont(regular_);
    body.setForeground(bodyColor_);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    layout.setTextOption(option);
    // The ranges count characters in line1(), so they hold only while that is the lead-in followed
    // directly by the body: with a lead-in of 10 characters, the body's format starts at 10.
    layout.setFormats(
        {{0, int(leadIn_.size()), leadIn}, {int(leadIn_.size()), int(body_.size()), body}});
    layout.beginLayout();
    qreal top = 0;
    // Text past the second line gets no line, so it is neither measured nor drawn.
    for (int count = 0; count < line1MaxLines; ++count) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(line1Width(width));
        line.setPosition(QPointF(0, top));
        top += line.height();
    }
    layout.endLayout();
}

qreal ReloadHintView::line1Height(qreal width) const {
    QTextLayout layout(line1(), regular_, this);
    layOutLine1(layout, width);
    // At least one regular line high, so the strip keeps the room for a sentence while it has no
    // words.
    return std::max(layout.boundingRect().height(), QFontMetricsF(regular_, this).height());
}

}  // namespace morlune
