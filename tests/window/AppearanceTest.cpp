/*
 * Checks that widgets repaint in the right colours after the application changes from light to
 * dark. Each case builds a widget, names one pixel and computes the colour expected there by
 * stacking theme colours over the palette's window colour. The same live widget is grabbed under
 * both appearances, so a colour cached at construction would fail the second comparison.
 */
#include <functional>
#include <memory>

#include "Appearance.h"
#include "UiTest.h"
#include "support/Language.h"
#include "theme/Palette.h"
#include "window/CapabilityCard.h"
#include "window/KeyCap.h"
#include "window/ProgressBar.h"
#include "window/ReloadHintView.h"

namespace morlune::test {
namespace {

using AppearanceTest = UiTest;

// A switch between light and dark re-resolves every palette colour of every piece, with no call
// but the palette change itself.
TEST_F(AppearanceTest, SwitchReresolvesThePiecesColours) {
    const auto composed =
        [](std::initializer_list<std::reference_wrapper<const ThemeColor>> layers) {
            // Copies the layers into a vector because an initializer_list's own array is gone by
            // the time the returned function runs. Layers go from bottom to top, each blended over
            // the result so far.
            return [layers = std::vector(layers)](const QPalette& palette) {
                QColor color = palette.color(QPalette::Window);
                for (const ThemeColor& layer : layers) color = over(layer.resolve(palette), color);
                return color;
            };
        };
    // Needs a name because a reference_wrapper cannot bind to a temporary, and it must outlive the
    // loop that resolves it.
    const ThemeColor hintBody = Palette::amber().withAlpha(0.13);
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
        QPoint sample;
        std::function<QColor(const QPalette&)> expected;
    } cases[] = {
        {"progress track",
         [] {
             auto bar = std::make_unique<ProgressBar>();
             bar->resize(100, 3);
             return bar;
         },
         {50, 1},
         composed({Palette::track()})},
        {"card body",
         [] {
             auto card = std::make_unique<CapabilityCard>("link", Palette::done(), "hook", "Wired");
             card->resize(124, 94);
             return card;
         },
         {3, 47},
         composed({Palette::card()})},
        {"card badge",
         [] {
             // A badge 26 across on a card 124 wide starts at x 49 and, 12 down, has its middle at
             // y 25, so the sample (51, 25) lies just inside its left edge.
             auto card = std::make_unique<CapabilityCard>("link", Palette::done(), "hook", "Wired");
             card->resize(124, 94);
             return card;
         },
         {51, 25},
         composed({Palette::card(), Palette::cardHi()})},
        {"key cap in the hint",
         [] {
             auto hint = std::make_unique<ReloadHintView>();
             hint->resize(388, hint->heightForWidth(388));
             return hint;
         },
         {36 + 2, 9 + 14 + 6 + 8},
         composed({hintBody, Palette::cardHi()})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for every case, since the previous one ended in dark.
        useLightAppearance();
        const auto piece = c.make();
        EXPECT_TRUE(near(grabbed(*piece).pixelColor(c.sample), c.expected(piece->palette())));
        useDarkAppearance();
        // The expected colour comes from the widget's own palette, so without this check a widget
        // that never received the dark palette would still match itself and pass.
        ASSERT_EQ(darkPalette().color(QPalette::Window), piece->palette().color(QPalette::Window));
        EXPECT_TRUE(near(grabbed(*piece).pixelColor(c.sample), c.expected(piece->palette())));
    }
}

}  // namespace
}  // namespace morlune::test
