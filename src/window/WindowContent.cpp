/*
 * Builds the installer's views once as children and places them by hand rather than with a layout,
 * except for the cards in their row. frames() works out the rectangles from the constants below,
 * the headline's line height, the hint's text and the link's width. layOut() applies those
 * rectangles and sizeHint() reports their total height, so the size asked for and the placement
 * come from one calculation. Expanding or collapsing the hint changes that calculation, so it must
 * be followed by a new layout.
 */
#include "window/WindowContent.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "theme/Fonts.h"
#include "theme/Palette.h"

namespace morlune {

namespace {

constexpr int contentWidth = 440;
constexpr int inset = 26;
// 440 less 26 on either side leaves 388 for each full-width view.
constexpr int innerWidth = contentWidth - 2 * inset;
constexpr int iconTop = 26;
constexpr int iconSide = 88;
constexpr int glowSide = 260;
constexpr int glowRaise = 6;  // the glow's centre lies this far above the icon's
constexpr int headlineGap = 15;
constexpr int subheadGap = 6;
constexpr int subheadHeight = 34;
constexpr int cardsGap = 20;
constexpr int cardsHeight = 94;
constexpr int cardSpacing = 8;
constexpr int hintGap = 14;
constexpr int slotGap = 20;
constexpr int slotHeight = 40;
constexpr int uninstallGap = 9;
constexpr int uninstallHeight = 18;
constexpr int bottomInset = 22;

// A card's picture: its symbol in its colour.
struct CardFace {
    InstallStep step;
    const char* symbol;
    const ThemeColor& tint;
};

}  // namespace

// Where each view goes, top to bottom, and the height that the stack adds up to.
struct WindowContent::Frames {
    QRect glow, icon, headline, subhead, cards, hint, slot, uninstall;
    int height;
};

// Members are initialised in the order the header declares them, so the button and the bar exist
// before slot_ is given them. The glow is created before the icon, which keeps it behind the icon
// where they overlap.
WindowContent::WindowContent(const QIcon& icon, const WindowWords& words, QWidget* parent)
    : QWidget(parent),
      glow_(new GlowView(this)),
      icon_(new IconView(icon, this)),
      headline_(new TextLabel(Fonts::rounded(21, QFont::Bold), Palette::text(), 1, this)),
      subhead_(new TextLabel(Fonts::rounded(12.5), Palette::text2(), 2, this)),
      cardRow_(new QWidget(this)),
      reloadHint_(new ReloadHintView(this)),
      primary_(new PillButton(QString())),
      progress_(new ProgressBar),
      slot_(new ButtonSlot(primary_, progress_, this)),
      uninstallButton_(new LinkButton(words.uninstallLink, this)) {
    const CardFace faces[] = {
        {InstallStep::app, "macwindow", Palette::working()},
        {InstallStep::hooks, "link", Palette::done()},
        {InstallStep::extensions, "chevron.left.forwardslash.chevron.right", Palette::iris()},
    };
    auto* row = new QHBoxLayout(cardRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(cardSpacing);
    for (const CardFace& face : faces) {
        // at() throws if the words lack a card for this step, so `words.cards` must hold all
        // three.
        const CardWords& card = words.cards.at(face.step);
        auto* view =
            new CapabilityCard(QString::fromLatin1(face.symbol), face.tint, card.name, card.status);
        view->setAccessibleDescription(card.description);
        // Equal stretch and no say of their own: the three share the row's width equally.
        view->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        row->addWidget(view, 1);
        cards_[face.step] = view;
    }
    progress_->hide();
    uninstallButton_->hide();
    reloadHint_->hide();
    progress_->setAccessibleName(words.progress);
    uninstallButton_->setAccessibleDescription(words.uninstall.warning);
    // A hidden widget gets its resize event only when it is shown, so the views are also placed
    // directly here.
    resize(sizeHint());
    layOut();
}

void WindowContent::setHintExpanded(bool expanded) {
    if (expanded == hintExpanded_) return;
    hintExpanded_ = expanded;
    reloadHint_->setVisible(expanded);
    // Tells a layout around this widget that sizeHint() has changed; layOut() then moves the views
    // without waiting for a resize.
    updateGeometry();
    layOut();
}

WindowContent::Frames WindowContent::frames() const {
    Frames f;
    const int iconLeft = (contentWidth - iconSide) / 2;
    f.icon = QRect(iconLeft, iconTop, iconSide, iconSide);
    const QPoint iconCentre(iconLeft + iconSide / 2, iconTop + iconSide / 2);
    // The icon's centre is at (220, 70), so the glow starts at (90, -66): its upper part lies
    // outside the widget and is clipped.
    f.glow = QRect(iconCentre.x() - glowSide / 2, iconCentre.y() - glowRaise - glowSide / 2,
                   glowSide, glowSide);
    // Each view's top is the bottom of the one above plus its gap; QRect's bottom() is one short.
    const auto below = [](const QRect& above, int gap, int height) {
        return QRect(inset, above.y() + above.height() + gap, innerWidth, height);
    };
    f.headline = below(f.icon, headlineGap, headline_->lineHeight());
    f.subhead = below(f.headline, subheadGap, subheadHeight);
    f.cards = below(f.subhead, cardsGap, cardsHeight);
    // A collapsed hint is an empty strip right at the cards' lower edge, so the slot then sits
    // just slotGap, 20, below the cards.
    f.hint = hintExpanded_ ? below(f.cards, hintGap, reloadHint_->heightForWidth(innerWidth))
                           : below(f.cards, 0, 0);
    f.slot = below(f.hint, slotGap, slotHeight);
    // The link is only as wide as its text and is centred, so clicks beside it reach the
    // background.
    const int linkWidth = uninstallButton_->sizeHint().width();
    f.uninstall = QRect((contentWidth - linkWidth) / 2, f.slot.y() + slotHeight + uninstallGap,
                        linkWidth, uninstallHeight);
    f.height = f.uninstall.y() + uninstallHeight + bottomInset;
    return f;
}

QSize WindowContent::sizeHint() const {
    return {contentWidth, frames().height};
}

void WindowContent::layOut() {
    const Frames f = frames();
    glow_->setGeometry(f.glow);
    icon_->setGeometry(f.icon);
    headline_->setGeometry(f.headline);
    subhead_->setGeometry(f.subhead);
    cardRow_->setGeometry(f.cards);
    cardRow_->layout()->activate();  // a hidden row is not laid out by itself
    reloadHint_->setGeometry(f.hint);
    slot_->setGeometry(f.slot);
    slot_->placeChildren();
    uninstallButton_->setGeometry(f.uninstall);
}

void WindowContent::resizeEvent(QResizeEvent* event) {
    layOut();
    QWidget::resizeEvent(event);
}

void WindowContent::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Palette::base().resolve(palette()));
}

void WindowContent::mousePressEvent(QMouseEvent* event) {
    // The window moves when its background is dragged, as there is little title bar to hold.
    QWindow* handle = window()->windowHandle();
    // There is no handle before the native window exists, and startSystemMove() returns false
    // where the platform cannot do it; the press then goes to QWidget as usual.
    if (event->button() == Qt::LeftButton && handle && handle->startSystemMove()) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

}  // namespace morlune
