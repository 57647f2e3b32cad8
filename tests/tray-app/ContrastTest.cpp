// Every text and mark of the app's window stands out from what it lies on, as WCAG AA asks, in
// the light and the dark appearance.
#include <gtest/gtest.h>

#include <QPalette>
#include <vector>

#include "RadarPalette.h"
#include "support/Contrast.h"

namespace morlune::tray_app {
namespace {

using test::bodyText;
using test::contrast;
using test::marks;
using test::over;

// A foreground and the fills it lies on, upward from the window's base, with the ratio asked.
struct Pair {
    // Becomes the trace line of a failed check, so it has to tell the pair apart from the others
    // in the list.
    std::string what;
    ThemeColor foreground;
    // Bottom to top, without the base itself. Empty where the foreground lies straight on the
    // base.
    std::vector<ThemeColor> fills;
    double wcag;
};

// The colours stay unresolved here, so one list serves both appearances and the test resolves each
// against its own palette.
std::vector<Pair> windowPairs() {
    std::vector<Pair> pairs = {
        {"title", Palette::text(), {}, bodyText},
        {"counts", RadarPalette::secondaryText(), {}, bodyText},
        {"scroll hint", RadarPalette::secondaryText(), {}, bodyText},
        {"note", RadarPalette::faintText(), {}, bodyText},
        {"message", RadarPalette::warningText(), {}, bodyText},
        {"check box", Palette::text(), {}, bodyText},
        {"empty line", RadarPalette::secondaryText(), {Palette::card()}, bodyText},
        {"button", Palette::text(), {Palette::card()}, bodyText},
        {"button, hovered", Palette::text(), {Palette::cardHi()}, bodyText},
    };
    for (const Look look : {Look::quiet, Look::idle, Look::working, Look::needs}) {
        // An icon takes the colour of one standing: idle that of done, quiet that of stale.
        const Standing standing = look == Look::needs     ? Standing::needs
                                  : look == Look::working ? Standing::working
                                  : look == Look::idle    ? Standing::done
                                                          : Standing::stale;
        pairs.push_back(
            {"icon " + std::to_string(int(look)), RadarPalette::standing(standing), {}, marks});
    }
    // A row's card, and the card under the pointer.
    for (const ThemeColor& card : {Palette::card(), Palette::cardHi()}) {
        // Tells the two passes apart in a trace: "name" on the resting card, "name, hovered" on
        // the one under the pointer.
        const std::string on = card == Palette::card() ? "" : ", hovered";
        for (const Pair& pair : std::vector<Pair>{
                 {"name", Palette::text(), {card}, bodyText},
                 {"agent and conversation", RadarPalette::secondaryText(), {card}, bodyText},
                 {"state and age", RadarPalette::secondaryText(), {card}, bodyText},
                 {"folder", RadarPalette::faintText(), {card}, bodyText},
                 {"dismiss", RadarPalette::secondaryText(), {card}, marks},
                 {"focus ring", RadarPalette::focus(), {card}, marks},
             })
            pairs.push_back({pair.what + on, pair.foreground, pair.fills, pair.wcag});
        // Counts through the enum by number, so it relies on the standings running from 0 without
        // gaps and on stale being the last. One added after stale would go unchecked.
        for (int standing = 0; standing <= static_cast<int>(Standing::stale); ++standing)
            pairs.push_back({"dot " + std::to_string(standing) + on,
                             RadarPalette::standing(static_cast<Standing>(standing)),
                             {card},
                             marks});
    }
    return pairs;
}

TEST(Contrast, TextsAndMarksOfTheWindowMeetWcagAaInBothAppearances) {
    // The first stands for the light appearance, the second, nearly black, for the dark.
    for (const QColor window : {QColor(Qt::white), QColor::fromRgbF(0.12, 0.12, 0.13)}) {
        // Qt works out the remaining colours of the palette from the two given here, so the window
        // colour alone decides the appearance.
        const QPalette palette(window, window);
        for (const Pair& pair : windowPairs()) {
            SCOPED_TRACE(pair.what + (window == Qt::white ? ", light" : ", dark"));
            // Built from the bottom up: the base, then each fill over the result so far. The
            // foreground is laid on last, so the ratio is taken between the colours as they end up
            // on screen.
            QColor background = Palette::base().resolve(palette);
            for (const ThemeColor& fill : pair.fills)
                background = over(fill.resolve(palette), background);
            const QColor foreground = over(pair.foreground.resolve(palette), background);
            EXPECT_GE(contrast(foreground, background), pair.wcag);
        }
    }
}

}  // namespace
}  // namespace morlune::tray_app
