// The installer window as it is built: its first state, its exact geometry, its icon, and how a
// keyboard or a screen reader reaches it.
#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QTest>

#include "WindowFixture.h"
#include "support/Language.h"
#include "support/TempFolder.h"
#include "support/TestSystem.h"
#include "theme/Fonts.h"
#include "window/BundleIcon.h"
#include "window/LayoutReport.h"
#include "window/WindowPresenter.h"

namespace morlune::test {
namespace {

using State = CapabilityCard::State;

// The texts come in the order of allInstallSteps, so an expected list has to name the app first,
// then the hooks, then the extensions.
std::vector<std::string> statuses(const InstallerWindow::Views& views) {
    std::vector<std::string> all;
    for (const InstallStep step : allInstallSteps) {
        all.push_back(views.card(step)->status().toStdString());
    }
    return all;
}

// Walks through all four pairs of installed and sandboxed in both languages. The sandbox banner
// takes the subhead even from an installed version, while the button's title and the cards go on
// following what is installed.
TEST_F(WindowTest, FirstStateFollowsInstalledAndSandboxed) {
    for (const char* tag : bothLanguages) {
        UseLanguage use(tag);
        const std::string banner =
            localized("⚠︎ 测试模式：只会写入沙箱目录",
                      "⚠︎ Test mode: writes to a sandbox directory only");
        const std::vector<std::string> fresh = {localized("应用程序", "Applications"),
                                                localized("自动接线", "Auto-wired"),
                                                localized("精准跳转", "Precise jump")};
        // As an inspection found a complete install (FoundHomes.h); the presenter's tests take
        // the other homes.
        const std::vector<std::string> inPlace = {localized("最新 · 1.0", "Current · 1.0"),
                                                  "Claude Code", "VS Code"};
        // The table is built anew for each language, after UseLanguage has taken effect, because
        // localized() picks its text when it is called. The statuses member only refers to one of
        // the two lists above, which outlive the table.
        struct Case {
            const char* name;
            bool installed;
            bool sandboxed;
            std::string subhead;
            std::string title;
            const std::vector<std::string>& statuses;
        } cases[] = {
            {"clean system", false, false,
             localized("菜单栏上的 Claude Code 会话雷达",
                       "A radar for your Claude Code sessions, in the menu bar"),
             localized("开始安装", "Install"), fresh},
            {"installed", true, false, localized("已安装 · 版本 1.0", "Installed · version 1.0"),
             localized("重新安装", "Reinstall"), inPlace},
            {"sandboxed", false, true, banner, localized("开始安装", "Install"), fresh},
            {"sandboxed and installed", true, true, banner, localized("重新安装", "Reinstall"),
             inPlace},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(tag) + ", " + c.name);
            // The flags are set before the controller is made, since the window is examined
            // straight afterwards and gets no later chance to catch up with them.
            installer.installed = c.installed;
            installer.sandboxed = c.sandboxed;
            const auto controller = makeController();
            const InstallerWindow& window = controller->window();
            const InstallerWindow::Views views = window.views();
            EXPECT_EQ(localized("安装 Morlune", "Install Morlune"),
                      window.windowTitle().toStdString());
            EXPECT_EQ("Morlune", views.headline->text().toStdString());
            EXPECT_EQ(c.subhead, views.subhead->text().toStdString());
            EXPECT_EQ(c.title, views.primary->title().toStdString());
            EXPECT_TRUE(views.primary->isEnabled());
            EXPECT_FALSE(views.primary->isHidden());
            EXPECT_TRUE(views.progress->isHidden());
            // The uninstall link is hidden when there is nothing to remove, but it carries its
            // title all the same; the layout report below relies on that title for the link's
            // width.
            EXPECT_EQ(!c.installed, views.uninstallButton->isHidden());
            EXPECT_EQ(localized("卸载 Morlune", "Uninstall Morlune"),
                      views.uninstallButton->text().toStdString());
            EXPECT_TRUE(views.reloadHint->isHidden());
            EXPECT_EQ(c.statuses, statuses(views));
            for (const InstallStep step : allInstallSteps) {
                // Cards stay idle even on a complete install: "Current · 1.0" is a status text and
                // not the outcome of a run.
                EXPECT_EQ(State::idle, views.card(step)->state());
            }
        }
    }
}

// Compares the whole report as one string, so a part that is added, dropped, moved or reordered
// fails the test. The numbers must be the same in both languages and whether or not the uninstall
// link shows; only the link's width may vary.
TEST_F(WindowTest, LayoutReportIsExactAndMatchesTheWindow) {
    // The headline's height depends on the font the machine offers, so it is measured; the other
    // parts are fixed. With a headline 25 high the window is 26 + 88 + 15 + 25 + 263 = 417 high.
    const int headline = QFontMetrics(Fonts::rounded(21, QFont::Bold)).height();
    const int height = 26 + 88 + 15 + headline + 263;
    for (const char* tag : bothLanguages) {
        UseLanguage use(tag);
        for (const bool installed : {false, true}) {
            SCOPED_TRACE(std::string(tag) + (installed ? ", installed" : ", not installed"));
            installer.installed = installed;
            const auto controller = makeController();
            const InstallerWindow& window = controller->window();
            const InstallerWindow::Views views = window.views();
            // The hidden link keeps its place; its width is its title's.
            const int link = views.uninstallButton->sizeHint().width();
            const std::string h = std::to_string(height);
            // The report's y runs from the window's bottom edge up to the lower edge of a part. In
            // a window 417 high the icon lies at 417 − 26 − 88 = 303, which is also the headline's
            // 263 + 25 and the gap of 15.
            const std::string icon = std::to_string(height - 26 - 88);
            // The glow starts 80 below the icon's lower edge. Being 260 high, it has its centre
            // 130 − 80 = 50 above that edge, 6 higher than the icon's own centre at 44.
            const std::string glow = std::to_string(height - 26 - 88 - 80);
            EXPECT_EQ("fitting 440×" + h + "\n  frame 440×" + h + "\n  glow y=" + glow +
                          " 260×260\n  icon y=" + icon + " 88×88\n  headline y=263 388×" +
                          std::to_string(headline) +
                          "\n  subhead y=223 388×34\n  cards y=109 388×94\n  slot y=109 388×0\n"
                          "  slot y=49 388×40\n  uninstall y=22 " +
                          std::to_string(link) + "×18",
                      controller->layoutReport().toStdString());
            EXPECT_EQ(QSize(440, height), window.size());

            // The three cards share the row equally; the button and the bar sit in their slot.
            for (const InstallStep step : allInstallSteps) {
                // Three cards of 124 and two gaps of 8 fill the row: 372 + 16 = 388.
                EXPECT_EQ(QSize(124, 94), views.card(step)->size());
            }
            // The second card starts after the first and one gap: 124 + 8 = 132.
            EXPECT_EQ(132, views.card(InstallStep::hooks)->x());
            const QRect primary = views.primary->geometry();
            // QRect::right() is left + width − 1, hence the extra 1. The button is centred when
            // the space on both sides is equal, give or take the one pixel that an odd remainder
            // leaves: 101 wide at x 143 has 143 on its left and 144 on its right.
            EXPECT_LE(std::abs(388 - primary.right() - 1 - primary.left()), 1);
            EXPECT_EQ(40, primary.height());
            // The bar is hidden at this point but has its place already: 14 + 360 + 14 = 388
            // across, and 18 + 3 + 19 = 40 down, the height of the button's slot.
            EXPECT_EQ(QRect(14, 18, 360, 3), views.progress->geometry());
        }
    }
}

TEST_F(WindowTest, ReportWithoutContentView) {
    EXPECT_EQ("no content view", layoutReport(nullptr).toStdString());
    const auto controller = makeController();
    // Deleting a child also takes it out of its parent, so the window does not delete it a second
    // time when the controller goes.
    delete controller->window().findChild<WindowContent*>();
    EXPECT_EQ("no content view", controller->layoutReport().toStdString());
}

TEST_F(WindowTest, IconIsTheBundlesOwn) {
    // The icon view shows the application's icon, and nothing when there is none.
    QApplication::setWindowIcon(QIcon());
    // The temporary controller lives until the end of the whole expression, long enough for its
    // icon to be read. The window icon belongs to the application, so it is set before the
    // controller is made.
    EXPECT_TRUE(makeController()->window().findChild<IconView*>()->icon().isNull());

    TempFolder temp;
    TestSystem system(temp.path());
    system.resources = MORLUNE_RESOURCES;
    const QIcon built = bundleIcon(system);  // the bundle the build laid out
    ASSERT_FALSE(built.isNull());
    // The middle of an 88 pixel picture is 44, 44. An alpha above 200 out of 255 there tells a
    // drawn icon from an empty pixmap, which isNull() on the icon alone would not.
    const QImage drawn = built.pixmap(88).toImage();
    EXPECT_GT(qAlpha(drawn.pixel(44, 44)), 200) << "the icon is drawn";
    QApplication::setWindowIcon(built);
    // QIcon has no equality operator; copies of one icon share their cache key, so equal keys mean
    // that the view holds this very icon.
    EXPECT_EQ(built.cacheKey(),
              makeController()->window().findChild<IconView*>()->icon().cacheKey());
    // The icon outlives the test in the application object, so it is cleared for the tests that
    // follow.
    QApplication::setWindowIcon(QIcon());

    // The bundle's layout matters here: Info.plist lies in Contents, next to the Resources folder
    // that the system is told about.
    const fs::path bundle = temp / "Other Installer.app" / "Contents";
    system.resources = bundle / "Resources";
    const std::string plist =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleIconFile</key>"
        "<string>NAME</string></dict></plist>";
    // Works on a copy of the template, so each call finds the four letters of NAME still in place
    // to replace.
    const auto withName = [&plist](const std::string& name) {
        std::string text = plist;
        return text.replace(text.find("NAME"), 4, name);
    };
    struct Case {
        const char* name;
        // No value means that no Info.plist is written at all, which is a different case from a
        // file that names no icon.
        std::optional<std::string> infoPlist;
        bool iconFile;
    } cases[] = {
        {"no Info.plist", std::nullopt, true},
        {"no icon named", "<plist><dict/></plist>", true},
        {"named icon missing", withName("AppIcon.svg"), false},
        {"name reaches outside", withName("../AppIcon.svg"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left, so that its plist or icon cannot serve this one. On
        // the first round there is nothing to remove, which remove_all accepts.
        fs::remove_all(bundle);
        if (c.infoPlist) writeFile(bundle / "Info.plist", *c.infoPlist);
        if (c.iconFile) {
            fs::create_directories(bundle / "Resources");
            fs::copy_file(fs::path(MORLUNE_RESOURCES) / "AppIcon.svg",
                          bundle / "Resources" / "AppIcon.svg");
        }
        EXPECT_TRUE(bundleIcon(system).isNull());
    }
}

// The window as a passive view, driven by the keyboard.
class WindowKeyboard : public UiTest {
  protected:
    // No controller is involved: the window gets its words from the presenter and is told each
    // state by the test, and the two signals are merely counted.
    WindowKeyboard() : window(QIcon(), WindowPresenter(language()).words()) {
        // The uninstall link has to be offered, or Tab would find no second control to go to.
        window.showFirstState(
            {.subhead = QString(), .action = QStringLiteral("Install"), .offersUninstall = true});
        QObject::connect(&window, &InstallerWindow::primaryClicked, [this] { ++primaryTaps; });
        QObject::connect(&window, &InstallerWindow::uninstallClicked, [this] { ++uninstallTaps; });
        window.show();
        window.activateWindow();
        window.focusPrimary();
        // Key and focus checks mean nothing before the window is active, so the constructor waits
        // for it. It has to be EXPECT, because ASSERT returns from its function and cannot be used
        // in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QWidget* focused() const { return QApplication::focusWidget(); }

    // Declared ahead of views and primary, whose initialisers read it: members are initialised in
    // the order of declaration.
    InstallerWindow window;
    const InstallerWindow::Views views = window.views();
    // The button itself, for what the window never does to it: disable it or take its focus.
    PillButton& primary = *window.findChild<PillButton*>();
    int primaryTaps = 0;
    int uninstallTaps = 0;
};

TEST_F(WindowKeyboard, ReturnAnswersThePrimaryButtonWhenItCan) {
    EXPECT_EQ(views.primary, focused());
    // The key is sent to the window and not to the button, so it is the window that must pass it
    // on. The keypad's Enter, sent with its modifier as a keyboard does, has to count as well,
    // which makes two taps.
    QTest::keyClick(&window, Qt::Key_Return);
    QTest::keyClick(&window, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(2, primaryTaps);

    // The focused uninstall link takes Return for itself.
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(views.uninstallButton, focused());
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(2, primaryTaps);
    EXPECT_EQ(1, uninstallTaps);
    // With two controls, the next Tab wraps round to the primary button, and Return sent to it
    // brings its count to three.
    QTest::keyClick(focused(), Qt::Key_Tab);
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(3, primaryTaps);

    primary.setEnabled(false);
    QTest::keyClick(&window, Qt::Key_Return);
    // Enabled again before the run starts, so that the second Return below is turned down because
    // the button is hidden and not because it is still disabled.
    primary.setEnabled(true);
    window.showRunning(QStringLiteral("Installing"), QString());
    ASSERT_TRUE(views.primary->isHidden());
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(3, primaryTaps) << "a disabled or hidden button is not pressed";
}

TEST_F(WindowKeyboard, AfterAnUninstallReturnPressesTheButtonOnlyOnceItHasTheFocus) {
    window.showRunning(QStringLiteral("Uninstalling"), QString());
    window.showUninstalled({.headline = QStringLiteral("Uninstalled"),
                            .subhead = QString(),
                            .cards = {},
                            .action = QStringLiteral("Install")});
    // Running hid the button, and the end of an uninstall shows it again without handing it the
    // focus. A Return pressed at that moment therefore does not start an install.
    EXPECT_NE(views.primary, focused());
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(0, primaryTaps);
    primary.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(1, primaryTaps);
    // The next install's end makes it the default again.
    window.showResults({.headline = QStringLiteral("Installed"),
                        .subhead = QString(),
                        .cards = {},
                        .action = QStringLiteral("Launch")},
                       true, {});
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(2, primaryTaps);
}

TEST_F(WindowKeyboard, TabMovesBetweenTheTwoControlsAndSpacePresses) {
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(views.uninstallButton, focused());
    QTest::keyClick(focused(), Qt::Key_Space);
    EXPECT_EQ(1, uninstallTaps);
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(views.primary, focused());
    // Qt reports Shift+Tab as the key Backtab with the Shift modifier. Going backwards between two
    // controls also leads to the other one, and from there back again.
    QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(views.uninstallButton, focused());
    QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(views.primary, focused());
    QTest::keyClick(focused(), Qt::Key_Space);
    EXPECT_EQ(1, primaryTaps);

    // The focus ring shows on the focused control after keyboard use.
    const QImage before = grabbed(primary);
    // Nothing but the focus changes between the two pictures, so a difference means that the ring
    // was drawn.
    primary.clearFocus();
    const QImage after = grabbed(primary);
    EXPECT_NE(before, after);
}

// Reads names and descriptions through Qt's accessibility interfaces, as a screen reader gets
// them, and not from the widgets' own getters. The primary button is described by the subhead, and
// a card's name joins its title and its status.
TEST_F(WindowTest, ScreenReaderReadsEveryControlAndCard) {
    installer.installed = true;
    installer.sandboxed = false;
    for (const char* tag : bothLanguages) {
        UseLanguage use(tag);
        SCOPED_TRACE(tag);
        const auto controller = makeController();
        InstallerWindow& window = controller->window();
        const InstallerWindow::Views views = window.views();
        const auto read = [](const QWidget* widget, QAccessible::Text kind) {
            // The interface wants an object it could change, and only reads it.
            return QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget))
                ->text(kind)
                .toStdString();
        };
        EXPECT_EQ(localized("重新安装", "Reinstall"), read(views.primary, QAccessible::Name));
        EXPECT_EQ(localized("已安装 · 版本 1.0", "Installed · version 1.0"),
                  read(views.primary, QAccessible::Description));
        EXPECT_EQ(localized("卸载 Morlune", "Uninstall Morlune"),
                  read(views.uninstallButton, QAccessible::Name));
        EXPECT_EQ(
            localized(
                "将移除 App、状态 hook、settings.json 与 Codex hooks.json 里的接线，"
                "以及编辑器扩展。你自己的其它 hook 不受影响。",
                "Removes the app, the status hook, its wiring in settings.json and in Codex's "
                "hooks.json, and the editor extension. Your own hooks are left untouched."),
            read(views.uninstallButton, QAccessible::Description));
        EXPECT_EQ(localized("App — 最新 · 1.0", "App — Current · 1.0"),
                  read(views.card(InstallStep::app), QAccessible::Name));
        EXPECT_EQ(shown(title(InstallStep::hooks)),
                  read(views.card(InstallStep::hooks), QAccessible::Description));

        // The interface is fetched once and read again after the step has started, so its value
        // has to follow the bar.
        QAccessibleInterface* bar =
            QAccessible::queryAccessibleInterface(const_cast<ProgressBar*>(views.progress));
        EXPECT_EQ(QAccessible::ProgressBar, bar->role());
        EXPECT_EQ(localized("安装进度", "Install progress"),
                  bar->text(QAccessible::Name).toStdString());
        // The third step starts.
        window.showStepRunning(InstallStep::extensions, QString(), QString());
        // An assertion that stops the test, because the next lines go through this pointer.
        ASSERT_NE(nullptr, bar->valueInterface());
        // The steps ahead of the running one count as done: with the third starting that is 2 of
        // 3, read out as a whole 67 %.
        EXPECT_DOUBLE_EQ(2.0 / 3, bar->valueInterface()->currentValue().toDouble());
        EXPECT_EQ("67 %", bar->text(QAccessible::Value).toStdString());
    }
}

}  // namespace
}  // namespace morlune::test
