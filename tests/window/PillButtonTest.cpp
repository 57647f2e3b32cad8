/*
 * Judges the pill button by the pixels grabbed from it and by the size a layout gives it. Hover is
 * played by sending enter and leave events straight to the button, so the real pointer is not
 * moved. A test that expects hover to show has to call activate() first, because an inactive
 * application leaves the fill as it is.
 */
#include <QApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QTest>

#include "UiTest.h"
#include "support/Language.h"
#include "theme/Fonts.h"
#include "window/PillButton.h"

namespace morlune::test {
namespace {

class PillButtonTest : public UiTest {
  protected:
    // A point of the pill's fill, clear of its title.
    static QColor fillOf(PillButton& button) { return grabbed(button).pixelColor(12, 20); }

    // Uses the spot that fillOf() samples. The event wants a local, a scene and a global position;
    // as it is sent directly to the button, one point serves for all three.
    static void pointAt(PillButton& button) {
        QEnterEvent enter(QPointF(12, 20), QPointF(12, 20), QPointF(12, 20));
        QApplication::sendEvent(&button, &enter);
    }

    static void pointAway(PillButton& button) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&button, &leave);
    }

    // Hover is tracked only while the application is active.
    static void activate(QWidget& window) {
        window.show();
        window.activateWindow();
        // A failed ASSERT leaves only this helper, and the calling test goes on with its own
        // checks.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_EQ(Qt::ApplicationActive, QGuiApplication::applicationState());
        // Showing the window under the pointer may already have counted as entering it.
        for (auto* button : window.findChildren<PillButton*>()) pointAway(*button);
        // findChildren() does not count the widget it is called on, so a button that is itself the
        // window is handled here.
        if (auto* button = qobject_cast<PillButton*>(&window)) pointAway(*button);
    }
};

// Measures for the given widget, so that the metrics fit the device the title is drawn on.
int titleWidth(const QString& title, const QWidget& on) {
    return QFontMetrics(Fonts::rounded(13, QFont::DemiBold), &on).horizontalAdvance(title);
}

TEST_F(PillButtonTest, IgnoresThePointerWhileTheApplicationIsInactive) {
    PillButton button(QStringLiteral("Install"));
    button.resize(button.sizeHint());
    // No window of this process has been active yet, unless an earlier test activated one.
    if (QGuiApplication::applicationState() == Qt::ApplicationActive) {
        GTEST_SKIP() << "the application has been activated by an earlier test";
    }
    pointAt(button);
    EXPECT_TRUE(near(fillOf(button), Palette::working().resolve(button.palette())));
}

TEST_F(PillButtonTest, IsItsTitleWidthPlus52WideAnd40HighWhateverTheTitle) {
    for (const char* tag : bothLanguages) {
        SCOPED_TRACE(tag);
        UseLanguage use(tag);
        QWidget window;
        auto* button = new PillButton(QString::fromStdString(localized("开始安装", "Install")));
        auto* row = new QHBoxLayout(&window);
        row->addWidget(button);
        window.show();

        // The empty title must still give a pill of 0 + 52 = 52 by 40, and the longer title after
        // it makes the same button grow again.
        for (const std::string& title :
             {localized("启动 Morlune", "Launch Morlune"), localized("重试", "Try again"),
              std::string(), localized("开始安装", "Install")}) {
            SCOPED_TRACE(title);
            button->setTitle(QString::fromStdString(title));
            QApplication::processEvents();  // lets the layout take up the new size
            const QSize expected(titleWidth(button->title(), *button) + 52, 40);
            EXPECT_EQ(expected, button->sizeHint());
            EXPECT_EQ(expected, button->size());
        }
    }
}

TEST_F(PillButtonTest, HoverLightensOnlyWhileEnabled) {
    useDarkAppearance();  // over white, a faded fill hides any lightening
    PillButton button(QStringLiteral("Install"));
    button.resize(button.sizeHint());
    activate(button);
    const QColor working = Palette::working().resolve(button.palette());
    // Twelve parts in a hundred of white: a channel at 0.5 becomes 0.5 × 0.88 + 0.12 = 0.56, and a
    // full blue stays at 1.
    const QColor highlighted =
        QColor::fromRgbF(working.redF() * 0.88 + 0.12, working.greenF() * 0.88 + 0.12, 1.0);
    // A fill at 45 % lets the window show through, so the expected pixel is the blend of both.
    const QColor faded =
        over(Palette::working().withAlpha(0.45).resolve(button.palette()), windowColor());

    struct Step {
        const char* name;
        void (*act)(PillButton&);
        QColor expected;
    } steps[] = {
        {"resting", [](PillButton&) {}, working},
        {"pointed at", pointAt, highlighted},
        {"disabled while pointed at", [](PillButton& b) { b.setEnabled(false); }, faded},
        {"enabled with the pointer still inside", [](PillButton& b) { b.setEnabled(true); },
         highlighted},
        {"pointer gone", pointAway, working},
    };
    // The steps share one button and depend on their order. Enabling it again sends no new enter
    // event, so the highlight returns only if the button kept track of the pointer while disabled.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act(button);
        EXPECT_TRUE(near(fillOf(button), step.expected));
    }
}

TEST_F(PillButtonTest, NewFillOfADisabledButtonShowsFaded) {
    PillButton button(QStringLiteral("Launch Morlune"));
    button.resize(button.sizeHint());
    button.setEnabled(false);
    // Set after disabling, since the point is that a later fill is faded as well.
    button.setFill(Palette::doneFill());
    EXPECT_TRUE(
        near(fillOf(button),
             over(Palette::doneFill().withAlpha(0.45).resolve(button.palette()), windowColor())));
}

}  // namespace
}  // namespace morlune::test
