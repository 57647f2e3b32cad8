/*
 * Turns each stage of a run into calls on the views inside WindowContent. The show methods set
 * cards, message, reload hint and either the button or the bar, and both kinds of end meet in
 * showRunEnd. The window has a fixed size, so expanding or collapsing the hint has to go through
 * fitToContent. primaryIsDefault_ carries the kind of the last end over to the Return shortcuts
 * and to the handling of focus.
 */
#include "window/InstallerWindow.h"

#include <QScreen>
#include <QShortcut>
#include <algorithm>
#include <iterator>

#include "theme/Palette.h"
#include "window/LayoutReport.h"

namespace morlune {

namespace {

// The bar shows a sliver as soon as a run starts, before its first step.
constexpr qreal startingProgress = 0.04;

}  // namespace

// CustomizeWindowHint drops the default title bar hints, so that just those listed here are asked
// for: a title and a close button, none to minimise or maximise.
InstallerWindow::InstallerWindow(const QIcon& icon, const WindowWords& words)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      content_(new WindowContent(icon, words, this)) {
    setWindowTitle(words.title);
    PillButton* primary = content_->primary();
    LinkButton* uninstall = content_->uninstallButton();
    connect(primary, &QAbstractButton::clicked, this, &InstallerWindow::primaryClicked);
    connect(uninstall, &QAbstractButton::clicked, this, &InstallerWindow::uninstallClicked);
    // Return presses the focused uninstall link, and else answers the primary button from
    // anywhere in the window, as a default button does; after an uninstall only once it has the
    // focus, so that no stray key undoes what the user just asked for.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Return and the keypad's Enter are different keys to Qt, so each gets a shortcut of its
        // own, owned by the window.
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this, [this, primary, uninstall] {
            if (uninstall->hasFocus() && uninstall->isVisible()) {
                uninstall->click();
            } else if (!primary->isHidden() && primary->isEnabled() &&
                       (primaryIsDefault_ || primary->hasFocus())) {
                // click() emits `clicked` like a press of the mouse, so the keys take the same
                // path through primaryClicked.
                primary->click();
            }
        });
    }
    // Ctrl+W (Command-W on a Mac) closes the window, as in any other.
    auto* close = new QShortcut(QKeySequence::Close, this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    setTabOrder(primary, uninstall);
    fitToContent();
}

// Leaves the reload hint and primaryIsDefault_ as they are, so it suits a window that has not
// shown the end of a run.
void InstallerWindow::showFirstState(const FirstState& state) {
    setMessage(QStringLiteral("Morlune"), state.subhead);
    content_->uninstallButton()->setVisible(state.offersUninstall);
    for (const InstallStep step : allInstallSteps) {
        CapabilityCard* card = content_->card(step);
        card->apply(CapabilityCard::State::idle);
        if (const auto status = state.statuses.find(step); status != state.statuses.end()) {
            card->setStatus(status->second);
        }
    }
    content_->slot()->showButton(state.action, Palette::working());
}

void InstallerWindow::showRunning(const QString& headline, const QString& note) {
    setMessage(headline, note);
    content_->uninstallButton()->hide();
    content_->slot()->showProgress(startingProgress);
    setHintExpanded(false);
    // Only the look is reset; each card keeps its last status text until its step starts or the
    // run's end names it.
    for (const InstallStep step : allInstallSteps) {
        content_->card(step)->apply(CapabilityCard::State::idle);
    }
}

void InstallerWindow::showStepRunning(InstallStep step, const QString& status,
                                      const QString& note) {
    CapabilityCard* card = content_->card(step);
    card->apply(CapabilityCard::State::running);
    card->setStatus(status);
    // The headline stays as the last setMessage left it.
    setSubhead(note);
    // The bar shows the steps already finished: with four steps, the start of the third would give
    // 2 / 4 = 0.5 and that of the last 0.75. It becomes full only in showRunEnd. The conversion to
    // qreal keeps the division from being cut to 0.
    const auto position = std::find(std::begin(allInstallSteps), std::end(allInstallSteps), step);
    if (position != std::end(allInstallSteps)) {
        content_->progress()->set(qreal(position - std::begin(allInstallSteps)) /
                                  qreal(std::size(allInstallSteps)));
    }
}

void InstallerWindow::showWaitingForOtherInstaller(const QString& headline, const QString& note) {
    // Nothing moves while nothing happens.
    content_->progress()->set(0, false);
    setMessage(headline, note);
}

void InstallerWindow::showResults(const RunEnd& end, bool allSet,
                                  const std::optional<ReloadHint>& reloadHint) {
    if (reloadHint) content_->reloadHint()->configure(*reloadHint);
    // Comes after configure, so that the window is measured with the new hint. A hint already
    // expanded would not be measured again, but showRunning collapses it at the start of each run.
    setHintExpanded(reloadHint.has_value());
    // Has to be set before showRunEnd, which reads it to decide about the focus; showUninstalled
    // keeps the same order.
    primaryIsDefault_ = true;
    showRunEnd(end, allSet ? Palette::doneFill() : Palette::working());
}

void InstallerWindow::showUninstalled(const RunEnd& end) {
    setHintExpanded(false);
    primaryIsDefault_ = false;
    showRunEnd(end, Palette::working());
}

void InstallerWindow::showRunEnd(const RunEnd& end, const ThemeColor& fill) {
    content_->progress()->set(1.0);
    showCards(end.cards);
    setMessage(end.headline, end.subhead);
    content_->slot()->showButton(end.action, fill);
    content_->uninstallButton()->hide();
    // With the focus gone and the uninstall link hidden, Return does nothing after an uninstall
    // until the user moves the focus to the button.
    if (!primaryIsDefault_)
        content_->primary()->clearFocus();
    else if (isActiveWindow())
        focusPrimary();
}

void InstallerWindow::showCards(const std::vector<CardShown>& cards) {
    // Entries are applied in order, so if a step were named twice, the later entry would stand.
    for (const CardShown& shown : cards) {
        CapabilityCard* card = content_->card(shown.step);
        card->apply(shown.state);
        card->setStatus(shown.status);
    }
}

void InstallerWindow::setMessage(const QString& headline, const QString& subhead) {
    content_->headline()->setText(headline);
    setSubhead(subhead);
}

void InstallerWindow::setSubhead(const QString& subhead) {
    content_->subhead()->setText(subhead);
    content_->primary()->setAccessibleDescription(subhead);
}

void InstallerWindow::setHintExpanded(bool expanded) {
    // Without a change there is nothing to lay out, and the window is neither resized nor moved.
    if (expanded == content_->isHintExpanded()) return;
    content_->setHintExpanded(expanded);
    fitToContent();
}

// The order matters: layOut comes before the size hint is read, and the window takes its new size
// before rect() is handed to the content. The position is noted first and restored last, in case
// the resize shifted the window.
void InstallerWindow::fitToContent() {
    const QPoint topLeft = pos();
    content_->layOut();
    setFixedSize(content_->sizeHint());
    content_->setGeometry(rect());
    move(topLeft);
}

void InstallerWindow::centre() {
    const QRect available = screen()->availableGeometry();
    // Uses the window's present size, so it belongs after fitToContent. On an available area of
    // 1920 by 1040 at the origin, whose centre is (959, 519), a window of 400 by 500 goes to (759,
    // 269).
    move(available.center() - QPoint(width() / 2, height() / 2));
}

void InstallerWindow::focusPrimary() {
    content_->primary()->setFocus(Qt::OtherFocusReason);
}

QString InstallerWindow::layoutReport() const {
    // The namespace is spelled out because the member of the same name would otherwise hide the
    // free function.
    return morlune::layoutReport(content_);
}

InstallerWindow::Views InstallerWindow::views() const {
    if (!content_) return {};
    Views views{.headline = content_->headline(),
                .subhead = content_->subhead(),
                .cards = {},
                .reloadHint = content_->reloadHint(),
                .primary = content_->primary(),
                .progress = content_->progress(),
                .uninstallButton = content_->uninstallButton()};
    for (const InstallStep step : allInstallSteps) views.cards[step] = content_->card(step);
    return views;
}

}  // namespace morlune
