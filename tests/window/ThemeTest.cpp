// What the palette must guarantee: neutral colours that follow the appearance, accents that do
// not, and text and marks readable over what the window draws them on.
#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <vector>

#include "Appearance.h"
#include "UiTest.h"
#include "theme/Fonts.h"
#include "theme/Palette.h"

namespace morlune::test {
namespace {

using Theme = UiTest;

TEST_F(Theme, NeutralColoursFollowTheAppearanceAndAccentsDoNot) {
    struct Case {
        const char* name;
        const ThemeColor& color;
        bool neutral;
    } cases[] = {
        {"base", Palette::base(), true},          {"card", Palette::card(), true},
        {"cardHi", Palette::cardHi(), true},      {"text", Palette::text(), true},
        {"text2", Palette::text2(), true},        {"text3", Palette::text3(), true},
        {"hairline", Palette::hairline(), true},  {"track", Palette::track(), true},
        {"working", Palette::working(), false},   {"done", Palette::done(), false},
        {"doneFill", Palette::doneFill(), false}, {"needs", Palette::needs(), false},
        {"idle", Palette::idle(), false},         {"iris", Palette::iris(), false},
        {"amber", Palette::amber(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QColor dark = c.color.resolve(darkPalette());
        const QColor light = c.color.resolve(lightPalette());
        EXPECT_EQ(c.neutral, dark != light);
        if (!c.neutral) {
            EXPECT_EQ(1.0, dark.alphaF()) << "an accent is opaque";
        }
    }
}

TEST_F(Theme, AppearanceIsDarkWhenTheWindowColourIsDarkerThanHalf) {
    const QColor dark = Palette::text().resolve(darkPalette());
    const QColor light = Palette::text().resolve(lightPalette());
    struct Case {
        const char* name;
        QColor window;
        bool dark;
    } cases[] = {
        {"high-contrast dark", Qt::black, true},    {"dark grey", QColor(120, 120, 120), true},
        {"mid grey", QColor(128, 128, 128), false}, {"light grey", QColor(236, 236, 236), false},
        {"high-contrast light", Qt::white, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((c.dark ? dark : light).rgba64(),
                  Palette::text().resolve(QPalette(c.window, c.window)).rgba64());
    }
}

// A foreground and the fills it lies on, as the window draws them, with the ratio WCAG asks of
// it (of the window's text only the 21 px bold headline is large) and the ratios that it is held
// to in each appearance: WCAG's, or where it falls short, what it reaches today.
struct Pair {
    const char* what;
    ThemeColor foreground;
    std::vector<ThemeColor> fills;  // upward from the window's base
    double wcag;
    double light;
    double dark;
};

TEST_F(Theme, TextAndMarksStandOutFromWhatTheyLieOn) {
    const ThemeColor white(Qt::white);
    // The glow behind the icon reaches under the headline and the subhead, at most this strong.
    const ThemeColor glow = Palette::iris().withAlpha(0.15);
    const ThemeColor hint = Palette::amber().withAlpha(0.13);
    const ThemeColor hovered = white.withAlpha(0.12);  // the button lightens under the pointer
    // A card's badge: the tint at `alpha` over the card, or the idle badge.
    const auto badge = [](const ThemeColor& tint, qreal alpha) {
        return std::vector<ThemeColor>{Palette::card(), tint.withAlpha(alpha)};
    };
    const std::vector<ThemeColor> idleBadge{Palette::card(), Palette::cardHi()};
    const Pair pairs[] = {
        {"headline", Palette::text(), {glow}, largeText, largeText, largeText},
        {"subhead", Palette::text2(), {glow}, bodyText, bodyText, bodyText},
        {"card name", Palette::text(), {Palette::card()}, bodyText, bodyText, bodyText},
        // Short of 4.5: 2.52 in light, 3.55 in dark.
        {"card status", Palette::text3(), {Palette::card()}, bodyText, 2.5, 3.0},
        // Short of 4.5: 2.52 in light, 3.77 in dark.
        {"uninstall link", Palette::text3(), {}, bodyText, 2.5, 3.0},
        // Short of 4.5: 2.77, hovered 2.44, in both.
        {"button title", white, {Palette::working()}, bodyText, 2.7, 2.7},
        {"button title, hovered", white, {Palette::working(), hovered}, bodyText, 2.4, 2.4},
        // Short of 4.5: 4.25, hovered 3.51, in both.
        {"launch button title", white, {Palette::doneFill()}, bodyText, 3.0, 3.0},
        {"launch button title, hovered", white, {Palette::doneFill(), hovered}, bodyText, 3.0, 3.0},
        // Short of 4.5 in light: 1.69.
        {"reload hint's lead-in", Palette::amber(), {hint}, bodyText, 1.6, bodyText},
        {"reload hint's sentence", Palette::text(), {hint}, bodyText, bodyText, bodyText},
        {"reload hint's instruction", Palette::text2(), {hint}, bodyText, bodyText, bodyText},
        {"key cap", Palette::text(), {hint, Palette::cardHi()}, bodyText, bodyText, bodyText},
        // Short of 3 in light: 1.69.
        {"reload hint's arrow", Palette::amber(), {hint}, marks, 1.6, marks},
        // The idle cards' symbols, short of 3 in light: 2.53, 1.80 and 2.73.
        {"app symbol", Palette::working(), idleBadge, marks, 2.5, marks},
        {"hook symbol", Palette::done(), idleBadge, marks, 1.8, marks},
        {"extension symbol", Palette::iris(), idleBadge, marks, 2.7, marks},
        // Short of 3: 2.77 in both.
        {"running ring", white, {Palette::card(), Palette::working()}, marks, 2.7, 2.7},
        // Short of 3 in light: 1.76, 2.58 and 2.09.
        {"tick", Palette::done(), badge(Palette::done(), 0.16), marks, 1.7, marks},
        {"cross", Palette::needs(), badge(Palette::needs(), 0.18), marks, 2.5, marks},
        {"dash", Palette::idle(), badge(Palette::idle(), 0.18), marks, 2.0, marks},
        // Short of 3 in light: 2.31.
        {"progress", Palette::working(), {Palette::track()}, marks, 2.3, marks},
    };
    // A disabled button needs no contrast (WCAG exempts inactive controls), and the card and
    // badge borders only decorate: their looks are told by the marks and texts inside.
    for (const bool light : {true, false}) {
        const QPalette palette = light ? lightPalette() : darkPalette();
        for (const Pair& pair : pairs) {
            SCOPED_TRACE(std::string(pair.what) + (light ? ", light" : ", dark"));
            QColor background = Palette::base().resolve(palette);
            for (const ThemeColor& fill : pair.fills) {
                background = over(fill.resolve(palette), background);
            }
            const QColor foreground = over(pair.foreground.resolve(palette), background);
            EXPECT_GE(contrast(foreground, background), light ? pair.light : pair.dark)
                << "WCAG asks for " << pair.wcag;
        }
    }
}

TEST_F(Theme, RoundedFontHasTheGivenPixelSizeAndWeight) {
    const QFont font = Fonts::rounded(13, QFont::DemiBold);
    const QFontInfo info(font);
    EXPECT_EQ(13, info.pixelSize());
    EXPECT_EQ(QFont::DemiBold, info.weight());
    EXPECT_EQ(QFont::Normal, QFontInfo(Fonts::rounded(10)).weight());
}

TEST_F(Theme, ChineseTextGetsRealGlyphs) {
    QTextLayout layout(QStringLiteral("安装 Morlune"), Fonts::rounded(13));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int glyphs = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        SCOPED_TRACE(run.rawFont().familyName().toStdString());
        for (quint32 index : run.glyphIndexes()) EXPECT_NE(0u, index);  // 0 is the missing glyph
        glyphs += run.glyphIndexes().size();
    }
    EXPECT_EQ(10, glyphs);
}

}  // namespace
}  // namespace morlune::test
