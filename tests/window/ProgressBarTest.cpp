/*
 * Checks the bar's stored value apart from the fill it draws, which is counted in pixels, because
 * the two part ways while an animation runs.
 */
#include <QTest>
#include <cmath>
#include <limits>

#include "UiTest.h"
#include "theme/Palette.h"
#include "window/ProgressBar.h"

namespace morlune::test {
namespace {

using ProgressBarTest = UiTest;

// How many pixels of the bar's middle row show the fill colour.
int filledWidth(ProgressBar& bar) {
    const QImage image = grabbed(bar);
    const QColor fill = Palette::working().resolve(bar.palette());
    int width = 0;
    // A match adds one to the width. Row 1 is the middle of the three rows the tests give the bar.
    for (int x = 0; x < image.width(); ++x) width += near(image.pixelColor(x, 1), fill, 24);
    return width;
}

TEST_F(ProgressBarTest, KeepsItsValueWithinZeroToOne) {
    struct Case {
        const char* name;
        qreal set;
        qreal stored;
    } cases[] = {
        {"above", 1.5, 1},
        {"below", -0.2, 0},
        {"not a number", std::numeric_limits<qreal>::quiet_NaN(), 1},
        {"within", 0.5, 0.5},
    };
    // The stored value is compared exactly; not a number has to end up as a full bar.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressBar bar;
        bar.set(c.set, false);
        EXPECT_EQ(c.stored, bar.value());
    }
}

TEST_F(ProgressBarTest, FillIsTheValuesShareOfTheWidthAtOnceWhenNotAnimated) {
    ProgressBar bar;
    bar.resize(200, 3);
    EXPECT_EQ(3, bar.sizeHint().height());
    bar.set(0.5, false);
    EXPECT_NEAR(100, filledWidth(bar), 1);
    // Resizing alone must redraw the share: 0.5 × 300 = 150.
    bar.resize(300, 3);
    EXPECT_NEAR(150, filledWidth(bar), 1);
}

TEST_F(ProgressBarTest, AnimatedFillMovesOverTime) {
    ProgressBar bar;
    bar.resize(200, 3);
    bar.set(0.25, false);
    // Without the second argument the change is animated: the value is 1 at once, while the fill
    // still stands at 0.25 × 200 = 50.
    bar.set(1.0);
    EXPECT_EQ(1.0, bar.value());
    EXPECT_NEAR(50, filledWidth(bar), 1);  // not yet moved: no event has been handled
    EXPECT_TRUE(QTest::qWaitFor([&] { return filledWidth(bar) == 200; }, 5000));
}

}  // namespace
}  // namespace morlune::test
