/*
 * Replaces QLabel's drawing with centred lines, at most maxLines_ of them. shownLines() breaks the
 * text for the current font and width; painting draws its lines and isCut() reads its flag, so the
 * two agree. A new text or size also renews the tooltip and accessible description.
 */
#include "window/TextLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace morlune {

TextLabel::TextLabel(const QFont& font, const ThemeColor& color, int maxLines, QWidget* parent)
    : QLabel(parent), color_(color), maxLines_(maxLines) {
    setFont(font);
}

int TextLabel::lineHeight() const {
    return fontMetrics().height();
}

void TextLabel::setText(const QString& text) {
    // Stored first, because offerWholeText() measures what text() returns.
    QLabel::setText(text);
    offerWholeText();
}

TextLabel::Shown TextLabel::shownLines() const {
    const QFontMetricsF metrics(font(), this);
    const QString all = text();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(all, font(), this);
    layout.setTextOption(option);
    layout.beginLayout();
    Shown shown;
    for (int count = 0; count < maxLines_; ++count) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width());
        const int end = line.textStart() + line.textLength();
        QString piece = all.mid(line.textStart(), line.textLength()).trimmed();
        // The last line that fits takes the rest of the text, cut at the end.
        if (count == maxLines_ - 1 && end < all.size()) {
            // Taken from this line's start, not its end, so the ellipsis falls where the line is
            // full: if the last line starts at character 25, everything from 25 on is elided.
            // simplified() turns line breaks into spaces, which may let the rest fit after all;
            // then nothing counts as cut.
            const QString rest = all.mid(line.textStart()).simplified();
            piece = metrics.elidedText(rest, Qt::ElideRight, width());
            shown.cut = piece != rest;
        }
        shown.lines.push_back(piece);
    }
    layout.endLayout();
    return shown;
}

bool TextLabel::isCut() const {
    return shownLines().cut;
}

void TextLabel::offerWholeText() {
    // A text that fits sets both to empty, which removes what a longer text or narrower label left
    // there.
    const QString whole = isCut() ? text() : QString();
    setToolTip(whole);
    setAccessibleDescription(whole);
}

void TextLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    offerWholeText();
}

void TextLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(color_.resolve(palette()));
    painter.setFont(font());
    const QFontMetricsF metrics(font(), this);
    qreal top = 0;
    for (const QString& shown : shownLines().lines) {
        const qreal left = (width() - metrics.horizontalAdvance(shown)) / 2;
        // drawText() at a point takes the baseline, so the ascent is added to the line's top.
        painter.drawText(QPointF(left, top + metrics.ascent()), shown);
        top += metrics.height();
    }
}

}  // namespace morlune
