/*
 * Wraps the content in a fixed-size window and turns clicks and keys into signals. The keyboard
 * shortcuts click the buttons themselves, so mouse and keyboard reach the same primaryClicked and
 * uninstallClicked. A change that alters the content's size has to be followed by fitToContent,
 * since the window does not resize by itself.
 */
#include "ui/InstallerWindow.h"

#include <QScreen>
#include <QShortcut>

#include "ui/Text.h"

namespace morlune {

InstallerWindow::InstallerWindow(const QIcon& icon)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      content_(new WindowContent(icon, this)) {
    setWindowTitle(text("安装 Morlune", "Install Morlune"));
    connect(primary(), &QAbstractButton::clicked, this, &InstallerWindow::primaryClicked);
    connect(uninstallButton(), &QAbstractButton::clicked, this, &InstallerWindow::uninstallClicked);
    // Return presses the focused uninstall link, and else answers the primary button from
    // anywhere in the window, as a default button does.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Return and the keypad's Enter are different keys to Qt, so each gets its own shortcut.
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (uninstallButton()->hasFocus() && uninstallButton()->isVisible()) {
                uninstallButton()->click();
            } else if (!primary()->isHidden() && primary()->isEnabled()) {
                primary()->click();
            }
        });
    }
    // Ctrl+W (Command-W on a Mac) closes the window, as in any other.
    auto* close = new QShortcut(QKeySequence::Close, this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    setTabOrder(primary(), uninstallButton());
    fitToContent();
}

void InstallerWindow::setMessage(const QString& headline, const QString& subhead) {
    this->headline()->setText(headline);
    this->subhead()->setText(subhead);
    primary()->setAccessibleDescription(subhead);
}

void InstallerWindow::setHintExpanded(bool expanded) {
    if (expanded == content_->isHintExpanded()) return;
    content_->setHintExpanded(expanded);
    fitToContent();
}

void InstallerWindow::fitToContent() {
    const QPoint topLeft = pos();
    // The layout comes first because the size hint read next depends on it; the saved position is
    // restored last, so growth goes downward.
    content_->layOut();
    setFixedSize(content_->sizeHint());
    content_->setGeometry(rect());
    move(topLeft);
}

void InstallerWindow::centre() {
    // Uses the current size, so fitToContent has to come before it.
    const QRect available = screen()->availableGeometry();
    move(available.center() - QPoint(width() / 2, height() / 2));
}

void InstallerWindow::focusPrimary() {
    primary()->setFocus(Qt::OtherFocusReason);
}

}  // namespace morlune
