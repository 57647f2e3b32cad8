/*
 * Checks the strip that asks for an editor reload: its wording in both languages, its height as
 * the sentence grows, and its colours. Most hints are worded by the presenter through naming() and
 * handed to configure(), after which the height for a given width can be asked. Drawing is checked
 * on a grabbed picture, once the view has been resized to that height.
 */
#include <QFontMetrics>

#include "UiTest.h"
#include "support/Language.h"
#include "theme/Fonts.h"
#include "theme/Palette.h"
#include "window/KeyCap.h"
#include "window/ReloadHintView.h"
#include "window/WindowPresenter.h"

namespace morlune::test {
namespace {

using ReloadHintViewTest = UiTest;

// The width of the window's rows, as the layout report gives it.
constexpr int hintWidth = 388;

// Picks the language at the time of the call, so expected texts have to be made while the
// UseLanguage they belong to is in force.
QString text(const std::string& zh, const std::string& en) {
    return QString::fromStdString(localized(zh, en));
}

// The hint as the window's presenter words it.
ReloadHint naming(const std::vector<std::string>& editors) {
    // Needs at least one editor: for an empty list the presenter gives no hint to take the value
    // of.
    return WindowPresenter(language()).reloadHint(editors).value();
}

TEST_F(ReloadHintViewTest, NamesTheEditorsInTheUsersLanguage) {
    EXPECT_FALSE(WindowPresenter(language()).reloadHint({}));
    for (const char* tag : bothLanguages) {
        SCOPED_TRACE(tag);
        UseLanguage use(tag);
        ReloadHintView hint;
        EXPECT_EQ("", hint.line1());
        EXPECT_EQ("", hint.line2());

        struct Case {
            const char* name;
            std::vector<std::string> editors;
            QString line1;
        } cases[] = {
            {"three editors",
             {"VS Code", "Cursor", "Windsurf"},
             text("还差一步 · VS Code、Cursor、Windsurf 需要重载窗口，跳转高亮才会出现",
                  "One step left · reload VS Code, Cursor, Windsurf to get jump highlights")},
            {"one editor, configured again",
             {"Windsurf"},
             text("还差一步 · Windsurf 需要重载窗口，跳转高亮才会出现",
                  "One step left · reload Windsurf to get jump highlights")},
        };
        // Both cases configure the same view, so the second shows that a new hint fully replaces
        // the old one.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            hint.configure(naming(c.editors));
            EXPECT_EQ(c.line1, hint.line1());
            EXPECT_EQ(text("选 Reload Window，或重启编辑器", "→ Reload Window, or restart it"),
                      hint.line2());
            // What a screen reader reads: the sentence, then the instruction with its keys.
            EXPECT_EQ(c.line1, hint.accessibleName());
            EXPECT_EQ(text("按 Ctrl+Shift+P，选 Reload Window，或重启编辑器",
                           "Press Ctrl+Shift+P, then choose Reload Window, or restart it"),
                      hint.accessibleDescription());
        }
    }
}

TEST_F(ReloadHintViewTest, CapsAreTheKeysThatOpenTheCommandPaletteOnLinux) {
    const ReloadHintView hint;
    QStringList keys;
    // The caps are met in child order, so the comparison below covers their sequence too.
    for (const KeyCap* cap : hint.findChildren<KeyCap*>()) {
        keys << cap->key();
        EXPECT_EQ(cap->key(), cap->accessibleName());
    }
    EXPECT_EQ(QStringList({"Ctrl", "Shift", "P"}), keys);
}

TEST_F(ReloadHintViewTest, SentenceWrapsOntoASecondLineAndStopsThere) {
    ReloadHintView hint;
    // Chinese lines take the height of the fallback font's glyphs, so measure the first line.
    const int line = QFontMetrics(Fonts::rounded(11.5), &hint).height();
    const std::vector<std::string> many = {"VS Code",          "Cursor",   "Windsurf",
                                           "VS Code Insiders", "VSCodium", "Cursor Nightly"};
    std::vector<std::string> tooMany;
    // Four rounds of six names make 24, far more than two lines can hold.
    for (int i = 0; i < 4; ++i) tooMany.insert(tooMany.end(), many.begin(), many.end());

    hint.configure(naming({"Windsurf"}));
    const int oneLine = hint.heightForWidth(hintWidth);
    // What is not text is fixed: 9 above the sentence, 6 between it and the caps, 17 for the caps
    // and 10 below, 42 in all. A strip 60 high thus has a first line of 18.
    const int firstLine = oneLine - (9 + 6 + 17 + 10);
    EXPECT_GE(firstLine, line);
    hint.configure(naming(many));
    const int twoLines = hint.heightForWidth(hintWidth);
    EXPECT_NEAR(firstLine, twoLines - oneLine, 1);
    hint.configure(naming(tooMany));
    // The surplus names must not add a third line.
    EXPECT_EQ(twoLines, hint.heightForWidth(hintWidth));

    // The key caps follow the sentence down and close the strip 10 above its bottom.
    hint.resize(hintWidth, twoLines);
    for (const KeyCap* cap : hint.findChildren<KeyCap*>()) {
        SCOPED_TRACE(cap->key().toStdString());
        // QRect::bottom() is the last row inside the cap, hence the 1.
        EXPECT_EQ(twoLines - 10, cap->geometry().bottom() + 1);
        EXPECT_EQ(17, cap->height());
    }
}

TEST_F(ReloadHintViewTest, LeadInIsAmberAndTheRestInTextColour) {
    ReloadHintView hint;
    hint.configure(naming({"VS Code"}));
    hint.resize(hintWidth, hint.heightForWidth(hintWidth));
    const QImage image = grabbed(hint);
    // Taken near the upper right corner, which this short sentence does not reach.
    const QColor background = image.pixelColor(hintWidth - 4, 4);
    const QColor amber = Palette::amber().resolve(hint.palette());
    // The sentence starts at x = 36, and its lead-in is measured in bold, as it is drawn.
    const int leadEnd = 36 + QFontMetrics(Fonts::rounded(11.5, QFont::Bold), &hint)
                                 .horizontalAdvance(text("还差一步 · ", "One step left · "));
    const int lineEnd =
        36 + QFontMetrics(Fonts::rounded(11.5), &hint).horizontalAdvance(hint.line1());
    int amberInk = 0;
    int greyInk = 0;
    for (int y = 9; y < 9 + QFontMetrics(Fonts::rounded(11.5), &hint).height(); ++y) {
        for (int x = 36; x < lineEnd; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (near(pixel, background, 40)) continue;
            // Amber has far more red than blue, text colour about as much of each: (200, 140, 40)
            // differs by 160 and is warm, (120, 120, 125) by −5 and is not.
            const bool warm = pixel.red() - pixel.blue() > 60;
            // Pixels from 12 before the measured end of the lead-in to 4 after it are not judged,
            // as the drawn text may not end exactly there.
            if (x < leadEnd - 12) amberInk += warm && near(pixel, amber, 60);
            if (x > leadEnd + 4) {
                greyInk += !warm;
                EXPECT_FALSE(warm) << "at " << x << "," << y;
            }
        }
    }
    // Without a least amount of ink, a strip that drew no text would pass the checks above.
    EXPECT_GT(amberInk, 20);
    EXPECT_GT(greyInk, 20);
}

TEST_F(ReloadHintViewTest, KeyCapIsAtLeast18WideAnd17High) {
    EXPECT_EQ(QSize(18, 17), KeyCap(QStringLiteral("P")).sizeHint());
    const KeyCap wide(QStringLiteral("Shift"));
    const int text =
        QFontMetrics(Fonts::rounded(10.5, QFont::DemiBold), &wide).horizontalAdvance("Shift");
    // The cap adds 8 to its text, so a text 27 wide makes a cap of 35; a single letter falls back
    // on the least width of 18.
    EXPECT_NEAR(text + 8, wide.sizeHint().width(), 1);
    EXPECT_EQ(17, wide.sizeHint().height());
}

}  // namespace
}  // namespace morlune::test
