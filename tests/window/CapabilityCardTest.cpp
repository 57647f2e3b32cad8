/*
 * Tests the capability card by rendering it and reading pixels back. Badge positions are given as
 * fractions of the badge and converted to card pixels, and a classifier turns the badge's pixels
 * into a word such as "tick" or "ring" that the expectations compare. One test drives a single
 * card through a sequence of states, and the others cover an unknown symbol and a status too long
 * for the card.
 */
#include <QAbstractAnimation>
#include <functional>

#include "UiTest.h"
#include "theme/Fonts.h"
#include "theme/Palette.h"
#include "window/CapabilityCard.h"

namespace morlune::test {
namespace {

using State = CapabilityCard::State;

class CapabilityCardTest : public UiTest {
  protected:
    static constexpr int width = 124;
    static constexpr int height = 94;

    static std::unique_ptr<CapabilityCard> makeCard(const QString& symbol = "macwindow") {
        auto card = std::make_unique<CapabilityCard>(
            symbol, Palette::working(), QStringLiteral("App"), QStringLiteral("Applications"));
        // The pixel positions used in these tests hold only at this size.
        card->resize(width, height);
        return card;
    }

    // The badge is 26 across, centred, 12 below the card's top.
    static QPoint inBadge(qreal x, qreal yUp) {
        // Fractions run from the left edge and up from the bottom, then are truncated to whole
        // pixels. For (0.5, 0.5) that gives x = 49 + 13 = 62 and y = 38 - 13 = 25; for (0.1, 0.5)
        // it gives (51, 25).
        return QPoint(int((width - 26) / 2.0 + x * 26), int(12 + 26 - yUp * 26));
    }

    static int runningAnimations(const CapabilityCard& card) {
        int running = 0;
        for (const auto* animation : card.findChildren<QAbstractAnimation*>()) {
            running += animation->state() == QAbstractAnimation::Running;
        }
        return running;
    }
};

// What the badge shows, read from its pixels: a mark where its strokes cross the sample points,
// the ring by its white, the symbol by any other ink on the badge's background.
std::string badgeContent(const QImage& image, const QColor& badge, const QPalette& palette,
                         const std::function<QPoint(qreal, qreal)>& at) {
    // The cross and the dash both cover the centre and are told apart by colour. The tick is
    // looked for at a point of its own, and only when none of the three matches is the whole badge
    // scanned.
    const QColor centre = image.pixelColor(at(0.5, 0.5));
    if (near(centre, Palette::needs().resolve(palette), 24)) return "cross";
    if (near(centre, Palette::idle().resolve(palette), 24)) return "dash";
    if (near(image.pixelColor(at(0.44, 0.36)), Palette::done().resolve(palette), 24)) return "tick";
    int white = 0;
    int ink = 0;
    // Steps of 0.02 are about half a pixel on a 26-pixel badge, so a pixel can be counted more
    // than once. That does no harm, as the totals are only compared with zero.
    for (qreal x = 0.15; x < 0.85; x += 0.02) {
        for (qreal y = 0.15; y < 0.85; y += 0.02) {
            const QColor pixel = image.pixelColor(at(x, y));
            if (near(pixel, badge, 24)) continue;
            ++(near(pixel, Qt::white, 40) ? white : ink);
        }
    }
    // White is tested before ink because the blended edges of a white ring can count as ink too.
    if (white > 0) return "ring";
    if (ink > 0) return "symbol";
    return "empty";
}

TEST_F(CapabilityCardTest, EachStateHasItsOwnLook) {
    auto card = makeCard();
    const QPalette palette = card->palette();
    // Theme colours may be translucent, so the expected values are blended in painting order:
    // window, card body, then border or badge.
    const QColor cardBody = over(Palette::card().resolve(palette), windowColor());
    const auto onCard = [&](const ThemeColor& color) {
        return over(color.resolve(palette), cardBody);
    };

    // The steps share one card and run in order, each starting from the state the last one left.
    // That is how "running again" shows that a repeated apply leaves one animation rather than
    // two, and "ok after running" that leaving the state stops it.
    struct Step {
        const char* name;
        std::function<void(CapabilityCard&)> act;
        QColor border;
        QColor badge;
        std::string content;
        int animations;
    } steps[] = {
        {"fresh", [](CapabilityCard&) {}, onCard(Palette::hairline()), onCard(Palette::cardHi()),
         "symbol", 0},
        {"running", [](CapabilityCard& c) { c.apply(State::running); },
         onCard(Palette::working().withAlpha(0.55)), onCard(Palette::working()), "ring", 1},
        {"running again", [](CapabilityCard& c) { c.apply(State::running); },
         onCard(Palette::working().withAlpha(0.55)), onCard(Palette::working()), "ring", 1},
        {"ok after running", [](CapabilityCard& c) { c.apply(State::ok); },
         onCard(Palette::done().withAlpha(0.45)), onCard(Palette::done().withAlpha(0.16)), "tick",
         0},
        {"failed", [](CapabilityCard& c) { c.apply(State::failed); },
         onCard(Palette::needs().withAlpha(0.55)), onCard(Palette::needs().withAlpha(0.18)),
         "cross", 0},
        {"new status while failed", [](CapabilityCard& c) { c.setStatus("Failed"); },
         onCard(Palette::needs().withAlpha(0.55)), onCard(Palette::needs().withAlpha(0.18)),
         "cross", 0},
        {"idle after failed", [](CapabilityCard& c) { c.apply(State::idle); },
         onCard(Palette::hairline()), onCard(Palette::cardHi()), "symbol", 0},
        {"skipped", [](CapabilityCard& c) { c.apply(State::skipped); }, onCard(Palette::hairline()),
         onCard(Palette::idle().withAlpha(0.18)), "dash", 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act(*card);
        const QImage image = grabbed(*card);
        // The middle of the top row, (62, 0), lies on the border and away from the rounded
        // corners.
        EXPECT_TRUE(near(image.pixelColor(width / 2, 0), step.border)) << "card border";
        EXPECT_TRUE(near(image.pixelColor(inBadge(0.1, 0.5)), step.badge)) << "badge";
        EXPECT_EQ(step.content, badgeContent(image, step.badge, palette, inBadge));
        EXPECT_EQ(step.animations, runningAnimations(*card));
    }
}

TEST_F(CapabilityCardTest, UnknownSymbolLeavesTheBadgeEmpty) {
    auto card = makeCard(QStringLiteral("no.such.symbol"));
    // The badge background a fresh card has; with no symbol drawn, no scanned pixel may differ
    // from it.
    const QColor badge = over(Palette::cardHi().resolve(card->palette()),
                              over(Palette::card().resolve(card->palette()), windowColor()));
    EXPECT_EQ("empty", badgeContent(grabbed(*card), badge, card->palette(), inBadge));
}

TEST_F(CapabilityCardTest, LongStatusIsCutOnOneLineWithoutWideningTheCard) {
    auto card = makeCard();
    const QSize fitting = card->sizeHint();
    const QImage before = grabbed(*card);
    card->setStatus(QStringLiteral("Claude only: Codex's hooks.json could not be written"));
    // A size hint that grew with the text would let a layout widen the card.
    EXPECT_EQ(fitting, card->sizeHint());

    // The status stays inside the card's 6-point insets and on its one line.
    const QImage after = grabbed(*card);
    const QColor cardBody = before.pixelColor(3, height / 2);
    int changedRows = 0;
    // Starts at y 44, six pixels below the badge, and stops before y 83.
    for (int y = 12 + 26 + 6; y < height - 11; ++y) {  // down to where the corners round
        bool changed = false;
        // Leaves out the outermost columns, which hold the border.
        for (int x = 1; x < width - 1; ++x) {
            changed |= after.pixelColor(x, y) != before.pixelColor(x, y);
            // Columns 1 to 5 and 118 to 122 must keep the plain body colour, so text running into
            // either inset fails here.
            if (x < 6 || x >= width - 6) {
                EXPECT_TRUE(near(after.pixelColor(x, y), cardBody, 2));
            }
        }
        changedRows += changed;
    }
    // Without this the upper bound below would also pass if the new status were never drawn.
    EXPECT_GT(changedRows, 0);
    // One line of the 10-point font plus two rows of slack, so text wrapped onto a second line
    // would change too many rows.
    EXPECT_LE(changedRows, QFontMetrics(Fonts::rounded(10), card.get()).height() + 2);
}

}  // namespace
}  // namespace morlune::test
