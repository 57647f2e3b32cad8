/*
 * Paints an install step's card by hand, from colours resolved ahead of time. A state goes through
 * lookOf, which picks theme colours and a mark, and recolor resolves those colours against the
 * widget's palette into members that the paint methods read. A change of state or palette
 * therefore has to pass through recolor, or the card keeps its old colours. While a step runs, an
 * animation also writes the ring's angle and repaints the badge.
 */
#include "window/CapabilityCard.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "theme/Fonts.h"
#include "theme/RoundedBox.h"
#include "window/Symbols.h"

namespace morlune {

namespace {

constexpr qreal cardRadius = 11;
constexpr qreal topInset = 12;
constexpr qreal bottomInset = 11;
constexpr qreal sideInset = 6;
constexpr qreal spacing = 6;
constexpr qreal badgeSide = 26;
constexpr qreal badgeRadius = 8;
constexpr qreal symbolSide = 15;
constexpr qreal markWidth = 1.9;
constexpr qreal ringWidth = 1.7;
constexpr qreal ringInset = 8;
constexpr qreal ringShare = 0.7;
constexpr int turnMs = 750;

enum class Mark { none, tick, cross, dash };

// How a state looks; the symbol shows only while idle and the ring only while running.
struct Look {
    // lookOf fills these fields by position, so a field added or moved here has to be added or
    // moved in each of its returns too.
    ThemeColor cardBorder;
    ThemeColor badgeBackground;
    ThemeColor badgeBorder;
    Mark mark;
    ThemeColor markStroke;
};

// The colours returned are still unresolved, so the result depends on the state alone and needs no
// palette; recolor resolves them.
Look lookOf(CapabilityCard::State state) {
    const ThemeColor clear(Qt::transparent);
    switch (state) {
        case CapabilityCard::State::idle:
            return {Palette::hairline(), Palette::cardHi(), Palette::hairline(), Mark::none, clear};
        case CapabilityCard::State::running:
            return {Palette::working().withAlpha(0.55), Palette::working(), clear, Mark::none,
                    clear};
        case CapabilityCard::State::ok:
            return {Palette::done().withAlpha(0.45), Palette::done().withAlpha(0.16), clear,
                    Mark::tick, Palette::done()};
        case CapabilityCard::State::skipped:
            return {Palette::hairline(), Palette::idle().withAlpha(0.18), clear, Mark::dash,
                    Palette::idle()};
        case CapabilityCard::State::failed:
            return {Palette::needs().withAlpha(0.55), Palette::needs().withAlpha(0.18), clear,
                    Mark::cross, Palette::needs()};
    }
    // Reached only by a value outside the enumerators. The idle case above returns, so the call
    // goes no deeper than once.
    return lookOf(CapabilityCard::State::idle);
}

// The mark's strokes, placed by fractions of the badge with y growing upward from its bottom.
QPainterPath markPath(Mark mark, const QRectF& badge) {
    // In a badge 26 on a side, the tick's first point (0.30, 0.52) lies 7.8 from the left and
    // 13.52 above the bottom, which is 12.48 below the top.
    const auto at = [&badge](qreal x, qreal y) {
        return QPointF(badge.left() + x * badge.width(), badge.bottom() - y * badge.height());
    };
    QPainterPath path;
    switch (mark) {
        case Mark::none:
            break;
        case Mark::tick:
            path.moveTo(at(0.30, 0.52));
            path.lineTo(at(0.44, 0.36));
            path.lineTo(at(0.72, 0.66));
            break;
        case Mark::cross:
            path.moveTo(at(0.34, 0.34));
            path.lineTo(at(0.66, 0.66));
            // A second moveTo lifts the pen; a lineTo here would join the cross's two strokes.
            path.moveTo(at(0.66, 0.34));
            path.lineTo(at(0.34, 0.66));
            break;
        case Mark::dash:
            path.moveTo(at(0.32, 0.5));
            path.lineTo(at(0.68, 0.5));
            break;
    }
    return path;
}

}  // namespace

CapabilityCard::CapabilityCard(const QString& symbol, const ThemeColor& tint, const QString& name,
                               const QString& status, QWidget* parent)
    : QWidget(parent),
      symbolName_(symbol),
      tint_(tint),
      name_(name),
      status_(status),
      nameFont_(Fonts::rounded(11, QFont::DemiBold)),
      statusFont_(Fonts::rounded(10)),
      spin_(new QVariantAnimation(this)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // One turn clockwise every 0.75 s, at an even pace, for as long as the step runs.
    spin_->setStartValue(0.0);
    // Both ends are doubles, so the angle takes fractional values between them, and since 360
    // looks the same as 0 the loop has no visible jump.
    spin_->setEndValue(360.0);
    spin_->setDuration(turnMs);
    // A count of -1 repeats until stop() is called, which apply does on each change of state.
    spin_->setLoopCount(-1);
    connect(spin_, &QVariantAnimation::valueChanged, this, [this](const QVariant& degrees) {
        spinDegrees_ = degrees.toReal();
        // Rounded outward, so that a badge between pixels is repainted whole: in a card 81 wide it
        // spans 27.5 to 53.5, and the area updated is 27 to 54.
        update(badgeBounds().toAlignedRect());
    });
    // Needs spin_ to exist already, and fills the colour members through recolor before the first
    // paint.
    apply(State::idle);
    updateAccessibleName();
}

void CapabilityCard::apply(State state) {
    state_ = state;
    // Starting an animation that already runs does nothing, so stopping first is what makes a
    // repeated `running` begin its turn anew.
    spin_->stop();
    spinDegrees_ = 0;
    if (state == State::running) spin_->start();
    recolor();
}

void CapabilityCard::setStatus(const QString& status) {
    if (status == status_) return;
    status_ = status;
    updateAccessibleName();
    // A repaint is enough: sizeHint counts the height of the status font but not the text, so the
    // card's wanted size stays the same.
    update();
}

void CapabilityCard::updateAccessibleName() {
    // A screen reader reads the card as its picture reads: "App — In place".
    setAccessibleName(name_ + QStringLiteral(" — ") + status_);
}

QSize CapabilityCard::sizeHint() const {
    const QFontMetricsF name(nameFont_, this);
    const QFontMetricsF status(statusFont_, this);
    // A name 40.3 wide gives 40.3 + 12 = 52.3, rounded up below to 53, so that the name is not cut
    // for want of a fraction. The fixed parts of the height add up to 61, to which the two line
    // heights are added.
    const qreal width = std::max(badgeSide, name.horizontalAdvance(name_)) + 2 * sideInset;
    const qreal height =
        topInset + badgeSide + spacing + name.height() + spacing + status.height() + bottomInset;
    return {int(std::ceil(width)), int(std::ceil(height))};
}

QSize CapabilityCard::minimumSizeHint() const {
    // That is 26 + 12 = 38 wide. A longer name is then elided by paintLine, and as neither line
    // wraps, the height is the same as at full width.
    return {int(badgeSide + 2 * sideInset), sizeHint().height()};
}

void CapabilityCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedBox(painter, rect(), cardRadius, cardBackground_, cardBorder_);
    paintBadge(painter);
    // 12 + 26 + 6 = 44. These offsets repeat the sum in sizeHint, so a change to one has to be
    // made in the other.
    const qreal nameTop = topInset + badgeSide + spacing;
    paintLine(painter, nameTop, nameFont_, nameColor_, name_);
    const qreal statusTop = nameTop + QFontMetricsF(nameFont_, this).height() + spacing;
    paintLine(painter, statusTop, statusFont_, statusColor_, status_);
}

void CapabilityCard::changeEvent(QEvent* event) {
    // The resolved colours are copies that do not follow the palette by themselves. recolor sets
    // no palette, so it cannot bring about another of these events.
    if (event->type() == QEvent::PaletteChange) recolor();
    QWidget::changeEvent(event);
}

void CapabilityCard::recolor() {
    const QPalette& palette = this->palette();
    const Look look = lookOf(state_);
    cardBackground_ = Palette::card().resolve(palette);
    cardBorder_ = look.cardBorder.resolve(palette);
    badgeBackground_ = look.badgeBackground.resolve(palette);
    badgeBorder_ = look.badgeBorder.resolve(palette);
    markStroke_ = look.markStroke.resolve(palette);
    symbolTint_ = tint_.resolve(palette);
    nameColor_ = Palette::text().resolve(palette);
    statusColor_ = Palette::text3().resolve(palette);
    update();
}

QRectF CapabilityCard::badgeBounds() const {
    return {(width() - badgeSide) / 2, topInset, badgeSide, badgeSide};
}

void CapabilityCard::paintBadge(QPainter& painter) const {
    const QRectF badge = badgeBounds();
    paintRoundedBox(painter, badge, badgeRadius, badgeBackground_, badgeBorder_);
    switch (state_) {
        case State::idle: {
            const QRectF symbol(0, 0, symbolSide, symbolSide);
            // Moves the symbol's centre onto the badge's, which leaves (26 - 15) / 2 = 5.5 free on
            // each side.
            Symbols::paint(painter, symbolName_,
                           symbol.translated(badge.center() - symbol.center()), symbolTint_,
                           QFont::DemiBold);
            break;
        }
        case State::running: {
            // 70 % of a circle 10 across, turned about the badge's centre; the gap shows the turn.
            painter.save();
            // The last call applies to the coordinates first: the badge's centre goes to the
            // origin, is turned there and goes back. Without the save and restore around it, the
            // name and status painted afterwards would be turned too.
            painter.translate(badge.center());
            painter.rotate(spinDegrees_);
            painter.translate(-badge.center());
            painter.setPen(QPen(Qt::white, ringWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QRectF ring = badge.adjusted(ringInset, ringInset, -ringInset, -ringInset);
            // drawArc counts in sixteenths of a degree, from three o'clock: 0.7 of a turn is 252
            // degrees, or about 4032 units.
            painter.drawArc(ring, 0, int(ringShare * 360 * 16));
            painter.restore();
            break;
        }
        case State::ok:
        case State::skipped:
        case State::failed:
            // The mark is looked up afresh from the state, while its colour is the one recolor
            // resolved.
            painter.strokePath(
                markPath(lookOf(state_).mark, badge),
                QPen(markStroke_, markWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            break;
    }
}

void CapabilityCard::paintLine(QPainter& painter, qreal top, const QFont& font, const QColor& color,
                               const QString& text) const {
    const QFontMetricsF metrics(font, this);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, width() - 2 * sideInset);
    // On the font's own baseline, so that a Chinese name, drawn in a fallback font with other
    // metrics, lines up with its Latin neighbours.
    const QPointF baseline((width() - metrics.horizontalAdvance(shown)) / 2,
                           top + metrics.ascent());
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(baseline, shown);
}

}  // namespace morlune
