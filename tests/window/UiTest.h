#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QWidget>

#include "support/Contrast.h"

namespace morlune::test {

// Base of the window pieces' tests: one application for the whole program, and the light
// appearance at the start of every test.
class UiTest : public testing::Test {
  protected:
    static void SetUpTestSuite();
    void SetUp() override;
    static void useLightAppearance();
    static void useDarkAppearance();
    // The window colour of the current appearance, over which a grabbed piece is drawn.
    static QColor windowColor();
};

// The widget as it is drawn now, over its window colour.
QImage grabbed(QWidget& widget);

// Whether `actual` lies within `tolerance` of `expected` in every channel.
testing::AssertionResult near(const QColor& actual, const QColor& expected, int tolerance = 3);

}  // namespace morlune::test
