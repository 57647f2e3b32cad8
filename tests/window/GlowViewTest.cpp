/*
 * Draws the glow into a transparent image and reads its alpha back to pin the fade, then clicks
 * through it in a shown window to prove that the pointer reaches a button stacked below.
 */
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "UiTest.h"
#include "theme/Palette.h"
#include "window/GlowView.h"

namespace morlune::test {
namespace {

using GlowViewTest = UiTest;

TEST_F(GlowViewTest, FadesFromItsCentreToAnEllipseTouchingEachEdge) {
    GlowView glow;
    glow.resize(260, 130);
    QImage image(glow.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, so the alpha read below is the glow's
    // own.
    glow.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);

    const QColor iris = Palette::iris().resolve(glow.palette());
    const auto alphaAt = [&](int x, int y) { return image.pixelColor(x, y).alphaF(); };
    EXPECT_NEAR(0.3, alphaAt(130, 65), 0.01);
    QColor centre = image.pixelColor(130, 65);
    centre.setAlpha(255);
    EXPECT_TRUE(near(centre, iris, 4)) << "the glow is the accent colour";
    // Half-way to the rim along either axis, the glow is half as strong.
    EXPECT_NEAR(0.15, alphaAt(130 + 65, 65), 0.01);
    // Half of 65 is cut to 32, where a straight fade gives 0.3 × (1 − 32/65) ≈ 0.152, still within
    // the tolerance.
    EXPECT_NEAR(0.15, alphaAt(130, 65 + 32), 0.01);
    EXPECT_NEAR(0, alphaAt(0, 65), 0.01);
    EXPECT_NEAR(0, alphaAt(0, 0), 0.01);
}

TEST_F(GlowViewTest, ClicksReachWhatLiesBeneath) {
    QWidget window;
    window.resize(200, 200);
    auto* beneath = new QPushButton(QStringLiteral("beneath"), &window);
    beneath->setGeometry(50, 50, 100, 100);
    auto* glow = new GlowView(&window);
    glow->setGeometry(window.rect());
    glow->raise();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QSignalSpy clicked(beneath, &QPushButton::clicked);
    // The click goes to the window's handle, not to a widget, so Qt itself picks the receiver
    // under the raised glow.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(1, clicked.count());
}

}  // namespace
}  // namespace morlune::test
