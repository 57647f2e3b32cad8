/*
 * Draws one session as a card and turns clicks and keys into signals, leaving it to the receiver
 * to act on them. showLine stores the line and prepares its texts, and paintEvent draws from what
 * is stored, so a change shows only after update(). The dismiss button is a real child widget,
 * placed on resize, and the painted folder text makes room for it. An empty dismissName turns off
 * both the button and its keys.
 */
#include "SessionRow.h"

#include <QKeyEvent>
#include <QPainter>

#include "RadarIcon.h"
#include "RadarPalette.h"
#include "theme/Fonts.h"
#include "theme/Palette.h"
#include "theme/RoundedBox.h"

namespace morlune::tray_app {

namespace {

constexpr int rowHeight = 68;
constexpr int inset = 14;
constexpr int dotSize = 9;

}  // namespace

// The button is a member as well as a child: it is destroyed before the QWidget base, which
// therefore does not delete it again.
SessionRow::SessionRow(QWidget* parent) : QWidget(parent), dismiss_(this) {
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(rowHeight);
    setCursor(Qt::PointingHandCursor);
    // The row keeps the focus; Delete presses it from there.
    dismiss_.setFocusPolicy(Qt::NoFocus);
    dismiss_.setAutoRaise(true);
    dismiss_.setText(QStringLiteral("✕"));
    // Without its own cursor the button would take on the row's pointing hand.
    dismiss_.setCursor(Qt::ArrowCursor);
    dismiss_.hide();
    connect(&dismiss_, &QToolButton::clicked, this, &SessionRow::dismissed);
}

void SessionRow::showLine(const SessionLine& line) {
    // The window passes every row its line each time it shows the list, so an unchanged one ends
    // here without a repaint.
    if (line == line_) return;
    line_ = line;
    setAccessibleName(QString::fromStdString(line_.accessibleName));
    // The prompt, where a session that needs the user shows why in its place.
    setAccessibleDescription(QString::fromStdString(
        line_.prompt.empty() ? line_.folder : line_.prompt + "\n" + line_.folder));
    setToolTip(QString::fromStdString(line_.prompt));
    // Joined once here, because painting measures this text as well as drawing it.
    state_ = QString::fromStdString(line_.state + " · " + line_.age);
    who_ = QString::fromStdString(line_.who);
    // Set both ways, as a reused row may go from a session that can be dismissed to one that
    // cannot.
    dismiss_.setVisible(!line_.dismissName.empty());
    // The button's own text is just a ✕, so its words go to the screen reader and the tooltip.
    dismiss_.setAccessibleName(QString::fromStdString(line_.dismissName));
    dismiss_.setToolTip(QString::fromStdString(line_.dismissName));
    update();
}

// The window works out the list's height from this one: with more than seven rows, 6 * (68 + 8) +
// 26 = 482 pixels.
QSize SessionRow::sizeHint() const {
    return {360, rowHeight};
}

void SessionRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colors = palette();
    // Half a pixel in, so that a one-pixel outline centred on this edge fills whole pixels.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    paintRoundedBox(
        painter, card, 12, (hovered_ ? Palette::cardHi() : Palette::card()).resolve(colors),
        hasFocus() ? RadarPalette::focus().resolve(colors) : Palette::hairline().resolve(colors),
        hasFocus() ? 2 : 1);

    painter.setPen(Qt::NoPen);
    painter.setBrush(standingColor(line_.standing, colors));
    // Centred at 17, the middle of the first line, which runs from 8 to 26.
    painter.drawEllipse(QPointF(inset + dotSize / 2.0, 17), dotSize / 2.0, dotSize / 2.0);

    const int textLeft = inset + dotSize + 10;
    const QFont stateFont = Fonts::rounded(11.5);
    // The state is measured first, since the name gets only the width it leaves. In a row 360
    // wide, a state of 80 starts at 266, and the name, from 33, has 266 - 12 - 33 = 221.
    const int stateWidth = QFontMetrics(stateFont).horizontalAdvance(state_);
    const int stateLeft = width() - inset - stateWidth;

    painter.setFont(stateFont);
    painter.setPen(RadarPalette::secondaryText().resolve(colors));
    painter.drawText(QRect(stateLeft, 8, stateWidth, firstLineEnd - 8),
                     Qt::AlignRight | Qt::AlignVCenter, state_);

    const QFont nameFont = Fonts::rounded(13.5, QFont::DemiBold);
    painter.setFont(nameFont);
    painter.setPen(Palette::text().resolve(colors));
    const int nameWidth = stateLeft - 12 - textLeft;
    painter.drawText(QRect(textLeft, 8, nameWidth, firstLineEnd - 8),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(nameFont).elidedText(QString::fromStdString(line_.name),
                                                       Qt::ElideRight, nameWidth));

    // Which agent, and which conversation: what tells two sessions of one folder apart.
    const int lineWidth = width() - inset - textLeft;
    const QFont whoFont = Fonts::rounded(12);
    painter.setFont(whoFont);
    painter.setPen(RadarPalette::secondaryText().resolve(colors));
    painter.drawText(QRect(textLeft, 27, lineWidth, 17), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(whoFont).elidedText(who_, Qt::ElideRight, lineWidth));

    const QFont folderFont = Fonts::rounded(11);
    painter.setFont(folderFont);
    painter.setPen(RadarPalette::faintText().resolve(colors));
    // At a width of 360 the button starts at 328, which cuts the folder's width from 313 to 289.
    const int folderWidth = dismiss_.isVisible() ? dismiss_.x() - 6 - textLeft : lineWidth;
    // The end of a long folder tells it apart from its neighbours better than its start.
    painter.drawText(
        QRect(textLeft, 45, folderWidth, 16), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(folderFont)
            .elidedText(QString::fromStdString(line_.folder), Qt::ElideMiddle, folderWidth));
}

// Acts on release and only inside the row, so dragging off before letting go cancels the click.
void SessionRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit activated();
}

void SessionRow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            emit activated();
            return;
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            // Without a dismissName the key is still used up here, but does nothing.
            if (!line_.dismissName.empty()) emit dismissed();
            return;
        // The arrows move the focus as Tab and Shift+Tab do, so they can also leave the list at
        // its ends.
        case Qt::Key_Down:
            focusNextChild();
            return;
        case Qt::Key_Up:
            focusPreviousChild();
            return;
        default:
            // The base class ignores the key, which lets it travel on to the parent.
            QWidget::keyPressEvent(event);
    }
}

void SessionRow::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The window scrolls the row into view on this signal.
    emit focused();
}

void SessionRow::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void SessionRow::resizeEvent(QResizeEvent*) {
    constexpr int side = 22;
    // Placed from the right and bottom edges, so it follows the width: x is 360 - 14 + 4 - 22 =
    // 328 in a row 360 wide, and y is always 68 - 6 - 22 = 40.
    dismiss_.setGeometry(width() - inset + 4 - side, rowHeight - 6 - side, side, side);
}

void SessionRow::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

}  // namespace morlune::tray_app
