/*
 * Checks the colours and fonts that the installer's window draws with. Colours are resolved
 * against a dark and a light palette and compared with literal values, so a changed shade has to
 * be changed here too. The appearance itself is derived from the window colour of a palette, which
 * is tested near its threshold. Fonts are checked by what the system really delivers, down to the
 * glyphs of mixed Chinese and Latin text.
 */
#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include "Appearance.h"
#include "UiTest.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"

namespace morlune::test {
namespace {

using Theme = UiTest;

QColor grey(qreal level, qreal alpha) {
    return QColor::fromRgbF(level, level, level, alpha);
}

QColor srgb(qreal red, qreal green, qreal blue) {
    return QColor::fromRgbF(red, green, blue);
}

TEST_F(Theme, EveryColourResolvesToItsVariantInEachAppearance) {
    struct Case {
        const char* name;
        const ThemeColor& color;
        QColor dark;
        QColor light;
    } cases[] = {
        {"base", Palette::base(), srgb(0.12, 0.12, 0.13), Qt::white},
        {"card", Palette::card(), grey(1, 0.06), grey(1, 0.5)},
        {"cardHi", Palette::cardHi(), grey(1, 0.13), grey(0, 0.04)},
        {"text", Palette::text(), grey(1, 0.94), grey(0, 0.88)},
        {"text2", Palette::text2(), grey(1, 0.62), grey(0, 0.56)},
        {"text3", Palette::text3(), grey(1, 0.40), grey(0, 0.36)},
        {"hairline", Palette::hairline(), grey(1, 0.12), grey(0, 0.07)},
        {"track", Palette::track(), grey(1, 0.08), grey(0, 0.08)},
        {"working", Palette::working(), srgb(0.27, 0.62, 1), srgb(0.27, 0.62, 1)},
        {"done", Palette::done(), srgb(0.26, 0.82, 0.49), srgb(0.26, 0.82, 0.49)},
        {"doneFill", Palette::doneFill(), srgb(0.12, 0.55, 0.31), srgb(0.12, 0.55, 0.31)},
        {"needs", Palette::needs(), srgb(1, 0.32, 0.34), srgb(1, 0.32, 0.34)},
        {"idle", Palette::idle(), srgb(0.62, 0.66, 0.72), srgb(0.62, 0.66, 0.72)},
        {"iris", Palette::iris(), srgb(0.486, 0.549, 1), srgb(0.486, 0.549, 1)},
        {"amber", Palette::amber(), srgb(1, 0.69, 0.18), srgb(1, 0.69, 0.18)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // rgba64 compares 16 bits per channel, alpha included, and does not depend on how each
        // QColor was specified.
        EXPECT_EQ(c.dark.rgba64(), c.color.resolve(darkPalette()).rgba64());
        EXPECT_EQ(c.light.rgba64(), c.color.resolve(lightPalette()).rgba64());
    }
}

// The two middle greys sit close to the threshold: 120 / 255 is about 0.47 and counts as dark, 128
// / 255 is about 0.502 and counts as light.
TEST_F(Theme, AppearanceIsDarkWhenTheWindowColourIsDarkerThanHalf) {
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
        const QColor expected = c.dark ? grey(1, 0.94) : grey(0, 0.88);
        EXPECT_EQ(expected.rgba64(),
                  Palette::text().resolve(QPalette(c.window, c.window)).rgba64());
    }
}

TEST_F(Theme, RoundedFontHasTheGivenPixelSizeAndWeight) {
    const QFont font = Fonts::rounded(13, QFont::DemiBold);
    // QFontInfo describes the font that was matched, not the one asked for, so a substitute with
    // another size or weight fails here.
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
    // Qt splits the line into runs by font, so the Chinese and the Latin part may come from
    // different fonts.
    for (const QGlyphRun& run : layout.glyphRuns()) {
        SCOPED_TRACE(run.rawFont().familyName().toStdString());
        for (quint32 index : run.glyphIndexes()) EXPECT_NE(0u, index);  // 0 is the missing glyph
        glyphs += run.glyphIndexes().size();
    }
    // Two Chinese characters, one space and seven Latin letters, with one glyph for each.
    EXPECT_EQ(10, glyphs);
}

}  // namespace
}  // namespace morlune::test
