/*
 * Holds the primary button and the progress bar in the same place and shows one while hiding the
 * other. With no layout to do it, the slot positions both itself, on each resize and each layout
 * request.
 */
#include "window/ButtonSlot.h"

#include <QEvent>

namespace morlune {

namespace {

constexpr int progressInset = 14;

}  // namespace

ButtonSlot::ButtonSlot(PillButton* primary, ProgressBar* progress, QWidget* parent)
    : QWidget(parent), primary_(primary), progress_(progress) {
    // As their parent, the slot now owns both and deletes them with itself.
    primary_->setParent(this);
    progress_->setParent(this);
}

void ButtonSlot::showButton(const QString& title, const ThemeColor& fill) {
    primary_->setTitle(title);
    primary_->setFill(fill);
    primary_->setEnabled(true);
    primary_->show();
    progress_->hide();
}

void ButtonSlot::showProgress(qreal value) {
    primary_->hide();
    progress_->show();
    progress_->set(value);
}

void ButtonSlot::placeChildren() {
    const QSize button = primary_->sizeHint();
    // Centres the button at its preferred size: 120 wide in a slot of 300, it starts at 90.
    primary_->setGeometry((width() - button.width()) / 2, (height() - button.height()) / 2,
                          button.width(), button.height());
    const int barHeight = progress_->sizeHint().height();
    // The bar takes the slot's width less the inset on both sides: in a slot of 300 it starts at
    // 14 and is 272 wide.
    progress_->setGeometry(progressInset, (height() - barHeight) / 2, width() - 2 * progressInset,
                           barHeight);
}

bool ButtonSlot::event(QEvent* event) {
    // A new title changes the button's width; the slot, which has no layout, hears of it here.
    if (event->type() == QEvent::LayoutRequest) placeChildren();
    return QWidget::event(event);
}

void ButtonSlot::resizeEvent(QResizeEvent* event) {
    placeChildren();
    QWidget::resizeEvent(event);
}

}  // namespace morlune
