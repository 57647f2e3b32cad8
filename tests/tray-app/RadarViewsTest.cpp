/*
 * Checks what the user sees and can press: the tray icon and its menu, the question before an
 * uninstall, and the session window. The menu and window tests turn a fixed list of sessions and a
 * fixed time into an overview with overviewOf, hand it to TrayRadar or SessionWindow, and read
 * texts, visibility, size or pixels back. Input is imitated by triggering actions or sending
 * clicks and keys, and lambdas collect the signals that come out. Showing a second overview on the
 * same object checks that the first one leaves nothing behind.
 */
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <set>

#include "AppUninstall.h"
#include "RadarIcon.h"
#include "RadarTest.h"
#include "SessionWindow.h"
#include "Texts.h"
#include "TrayRadar.h"
#include "theme/Palette.h"

namespace morlune::tray_app {
namespace {

using namespace std::chrono_literals;

// A fixed moment instead of the real clock, so that ages come out the same on every run: a session
// changed at now - 2min reads "2 min ago", one at now - 10s reads "just now".
const Clock::time_point now = Clock::from_time_t(1741064767);

// The two sessions differ on purpose. The first has ampersands in its project and prompt, which a
// menu would take for shortcut marks, and it needs the user; the second has no prompt, so views
// must fall back to "session b". Several tests rely on this order and on these folders.
std::vector<Session> someSessions() {
    return {{"a", "R&D", SessionState::needs, now - 2min, "/src/R&D", "", "Codex", "Fix & ship"},
            {"b", "web", SessionState::working, now - 10s, "/src/web", "", "Claude Code"}};
}

// Hidden actions are listed too, since QMenu::actions() does not look at visibility. That is why
// "Clear finished" appears in the expected menus although no session there has ended.
QStringList actionTexts(const QMenu& menu) {
    QStringList texts;
    // A separator has no text of its own worth comparing; the dashes make its place in the list
    // part of the comparison.
    for (const QAction* action : menu.actions())
        texts << (action->isSeparator() ? "---" : action->text());
    return texts;
}

using RadarViews = RadarTest;

// A set keeps equal drawings only once, so four looks leave four entries only if no two of them
// have the same pixels.
TEST_F(RadarViews, EachLookHasAnIconOfItsOwn) {
    std::set<std::vector<uchar>> drawings;
    for (const Look look : {Look::quiet, Look::idle, Look::working, Look::needs}) {
        for (const int size : {16, 22, 64}) {
            const QImage image = radarIcon(look).pixmap(size).toImage();
            // QIcon may return a pixmap smaller than the one asked for, so the size has to be
            // checked for each look and not taken for granted.
            ASSERT_EQ(QSize(size, size), image.size());
            // One size is enough to tell the looks apart. Adding the others would put three
            // drawings per look into the set, and the count of four below would no longer hold.
            if (size != 22) continue;
            const auto* bits = image.constBits();
            // The bytes are copied because the pointer is into an image that ends with this pass
            // of the loop.
            drawings.insert(std::vector<uchar>(bits, bits + image.sizeInBytes()));
        }
    }
    EXPECT_EQ(4u, drawings.size());
    // The icon tells urgency at a glance, so needing the user is drawn in its own colour.
    const QImage needs = radarIcon(Look::needs).pixmap(64).toImage();
    // The point lies left of the middle at half height, in a 64 pixel drawing. Moving or thinning
    // the shape there breaks this check even when the colour is right.
    EXPECT_EQ(standingColor(Standing::needs).rgb(), needs.pixelColor(20, 32).rgb());
}

// Compares the whole menu in order, so an action added, moved or reworded has to be changed here
// in both languages. The ampersands are doubled in the expected texts because a single one would
// be swallowed by the menu as a shortcut mark.
TEST_F(RadarViews, TrayMenuListsSessionsThenItsActionsInBothLanguages) {
    struct Case {
        Language language;
        QStringList menu;
        QString tooltip;
    };
    const Case cases[] = {
        {Language::english,
         {"R&&D · Codex · Fix && ship — needs you · 2 min ago",
          "web · Claude Code · session b — working · just now", "---", "Start at login",
          "Notify me when a session needs me", "Open sessions folder", "Add a machine…",
          "Clear finished", "Update to 1.1", "Uninstall Morlune…", "Quit"},
         "Morlune\n1 needs you · 1 working"},
        {Language::chinese,
         {"R&&D · Codex · Fix && ship — 需要你 · 2 分钟前",
          "web · Claude Code · 会话 b — 工作中 · 刚刚", "---", "登录时启动", "会话需要我时通知我",
          "打开会话文件夹", "添加机器…", "清除已结束的会话", "更新到 1.1", "卸载 Morlune…", "退出"},
         "Morlune\n需要你 1 · 工作中 1"},
    };
    // Each language gets a tray of its own, as the language is given on construction.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tooltip.toStdString());
        TrayRadar tray(c.language);
        tray.show(overviewOf(someSessions(), now, c.language));
        // Offered before the menu is read, and still in force after the second show: the "Update
        // to 1.1" entry is expected in both lists.
        tray.offerUpdate("1.1");
        EXPECT_EQ(c.menu, actionTexts(*tray.menu()));
        EXPECT_EQ(c.tooltip, tray.icon()->toolTip());
        EXPECT_FALSE(tray.icon()->icon().isNull());

        // Shown again with nothing recorded: the menu is rebuilt, not added to.
        tray.show(overviewOf({}, now, c.language));
        const QStringList empty = actionTexts(*tray.menu());
        // The first menu has 11 entries: 2 sessions, a separator and 8 actions. With no sessions,
        // one notice takes the place of the two, which makes 10. The assertion also guards the
        // indexing that follows.
        ASSERT_EQ(10, empty.size());
        EXPECT_EQ(QString::fromStdString(texts::noSessions(c.language)), empty[0]);
        // The notice is only text to read; nothing could be opened by choosing it.
        EXPECT_FALSE(tray.menu()->actions()[0]->isEnabled());
        // Everything behind the sessions must be unchanged: 11 entries less the 2 sessions, and 10
        // less the 1 notice, both leave the same 9.
        EXPECT_EQ(c.menu.mid(2), empty.mid(1));
    }
}

// Sessions are addressed from the front of the menu and the fixed actions from its end, so the
// number of sessions does not matter to the latter. Counted back from the end they are Quit 1,
// Uninstall 2, Update 3, Clear 4, Add 5 and Open folder 6.
TEST_F(RadarViews, TrayMenuActionsOpenASessionTheFolderClearUpdateUninstallAndQuit) {
    TrayRadar tray(Language::english);
    tray.show(overviewOf(someSessions(), now, Language::english));
    int opened = 0, added = 0, cleared = 0, updated = 0, uninstalled = 0, quitted = 0;
    std::vector<std::string> chosen;
    QObject::connect(&tray, &TrayRadar::sessionChosen,
                     [&](const std::string& folder) { chosen.push_back(folder); });
    // Triggered in reverse order, so that an action wired to the wrong session shows up in the
    // order of the folders.
    tray.menu()->actions()[1]->trigger();
    tray.menu()->actions()[0]->trigger();
    EXPECT_EQ((std::vector<std::string>{"/src/web", "/src/R&D"}), chosen);
    QObject::connect(&tray, &TrayRadar::openFolderRequested, [&] { ++opened; });
    QObject::connect(&tray, &TrayRadar::addHostRequested, [&] { ++added; });
    QObject::connect(&tray, &TrayRadar::quitRequested, [&] { ++quitted; });
    QObject::connect(&tray, &TrayRadar::clearEndedRequested, [&] { ++cleared; });
    QObject::connect(&tray, &TrayRadar::updateRequested, [&] { ++updated; });
    QObject::connect(&tray, &TrayRadar::uninstallRequested, [&] { ++uninstalled; });
    // This list is kept across the show() below, which rebuilds the menu. The fixed actions must
    // therefore remain the same objects; if a rebuild made new ones, these pointers would no
    // longer lead to what the menu shows.
    const auto actions = tray.menu()->actions();
    actions[actions.size() - 6]->trigger();
    EXPECT_EQ(1, opened);
    actions[actions.size() - 5]->trigger();
    EXPECT_EQ(1, added);
    // Offered only while a session has ended.
    EXPECT_FALSE(actions[actions.size() - 4]->isVisible());
    // One finished session is enough to bring "Clear finished" into view; the two sessions before
    // were waiting and working.
    tray.show(
        overviewOf({{"c", "api", SessionState::done, now, "/src/api"}}, now, Language::english));
    ASSERT_TRUE(actions[actions.size() - 4]->isVisible());
    actions[actions.size() - 4]->trigger();
    EXPECT_EQ(1, cleared);
    // Always there: the way out once the installer's package is gone.
    actions[actions.size() - 2]->trigger();
    EXPECT_EQ(1, uninstalled);
    // Offered only while the system carries a newer installer.
    QAction* update = actions[actions.size() - 3];
    // Still hidden after two calls of show(): only offerUpdate brings this action into view.
    EXPECT_FALSE(update->isVisible());
    tray.offerUpdate("1.1");
    ASSERT_TRUE(update->isVisible());
    update->trigger();
    EXPECT_EQ(1, updated);
    actions.back()->trigger();
    EXPECT_EQ(1, quitted);
}

// "Uninstall Morlune…" asks first, and Return, the answer a hurried user gives, is Cancel: nothing
// runs (a run here would find no uninstaller and say so in a second box, which no one closes).
TEST_F(RadarViews, UninstallAsksFirstAndReturnCancels) {
    for (const Language language : {Language::english, Language::chinese}) {
        AppUninstall uninstall(language);
        bool cancelIsDefault = false;
        QString question;
        // Must be set up before request(), which does not return until the box is answered. A
        // timer of zero fires once the box's own event loop runs, and that is the moment at which
        // the box can be looked at and answered.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // An assertion inside the lambda leaves only the lambda, not the test. The variables
            // then keep their first values, and the checks after request() fail as well.
            ASSERT_NE(nullptr, box);
            // Copied out here, as the box is closed by the key sent below and is not to be touched
            // after that.
            question = box->text();
            cancelIsDefault = box->defaultButton() == box->button(QMessageBox::Cancel);
            QTest::keyClick(box, Qt::Key_Return);
        });
        uninstall.request();
        EXPECT_TRUE(cancelIsDefault);
        EXPECT_EQ(QString::fromStdString(texts::uninstallQuestion(language)), question);
        // No box may be left open: a second one would mean that Return had started the uninstall.
        EXPECT_EQ(nullptr, QApplication::activeModalWidget());
    }
}

// Reads the window through its accessible names, which hold plain text: ampersands stay single
// here, unlike in the menu. The Chinese names are joined with full-width commas.
TEST_F(RadarViews, WindowShowsACardPerSessionOrOneFriendlyLineInBothLanguages) {
    struct Case {
        Language language;
        QString summary;
        QStringList spoken;
    };
    const Case cases[] = {
        {Language::english,
         "1 needs you · 1 working",
         {"R&D, Codex, Fix & ship, needs you, 2 min ago",
          "web, Claude Code, session b, working, just now"}},
        {Language::chinese,
         "需要你 1 · 工作中 1",
         {"R&D，Codex，Fix & ship，需要你，2 分钟前", "web，Claude Code，会话 b，工作中，刚刚"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.summary.toStdString());
        SessionWindow window(c.language);
        window.show(overviewOf(someSessions(), now, c.language));
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(c.summary, window.summary().accessibleName());
        // isVisibleTo asks whether the label would be seen with the window open, so the answer
        // depends on the label's own state and not on the window's.
        EXPECT_FALSE(window.empty().isVisibleTo(&window));
        QStringList spoken;
        for (SessionRow* row : window.rows()) {
            // What a screen reader reads.
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(row);
            spoken << accessible->text(QAccessible::Name);
            // The prompt, then the folder; the prompt in the tooltip too.
            const SessionLine& line = row->line();
            // The first session gives prompt, line break, folder. The second has no prompt, so its
            // description is the folder alone, without an empty line before it, and its tooltip is
            // empty.
            EXPECT_EQ(QString::fromStdString(
                          line.prompt.empty() ? line.folder : line.prompt + "\n" + line.folder),
                      accessible->text(QAccessible::Description));
            EXPECT_EQ(QString::fromStdString(line.prompt), row->toolTip());
        }
        EXPECT_EQ(c.spoken, spoken);

        // Nothing recorded: one friendly line, said once.
        window.show(overviewOf({}, now, c.language));
        EXPECT_TRUE(window.rows().empty());
        EXPECT_TRUE(window.empty().isVisibleTo(&window));
        EXPECT_EQ(QString::fromStdString(texts::tagline(c.language)),
                  window.summary().accessibleName());
        // The empty label already says that there are no sessions; the summary shows the tagline
        // in its place and must not repeat it.
        EXPECT_FALSE(window.summary().text().contains(
            QString::fromStdString(texts::noSessions(c.language))));
    }
}

// The mouse and both keys must lead to the same signal. The rows are used in the order 1, 0, 1, so
// a key that acted on some other row than the one it was sent to would change the list of folders.
TEST_F(RadarViews, AWindowRowOpensItsSessionOnClickReturnAndSpace) {
    SessionWindow window(Language::english);
    window.show(overviewOf(someSessions(), now, Language::english));
    std::vector<std::string> chosen;
    QObject::connect(&window, &SessionWindow::sessionChosen,
                     [&](const std::string& folder) { chosen.push_back(folder); });
    ASSERT_EQ(2u, window.rows().size());
    QTest::mouseClick(window.rows()[1], Qt::LeftButton);
    QTest::keyClick(window.rows()[0], Qt::Key_Return);
    QTest::keyClick(window.rows()[1], Qt::Key_Space);
    EXPECT_EQ((std::vector<std::string>{"/src/web", "/src/R&D", "/src/web"}), chosen);

    // A message is shown inside the window and not in a box of its own, so nothing has to be
    // closed before going on.
    window.tell(texts::folderMissing("/src/gone", Language::english));
    EXPECT_TRUE(window.message().isVisibleTo(&window));
    EXPECT_EQ("This folder no longer exists: /src/gone", window.message().text());
}

TEST_F(RadarViews, CtrlWAndEscHideTheWindowUntilItIsBroughtForward) {
    SessionWindow window(Language::english);
    const Overview overview = overviewOf(someSessions(), now, Language::english);
    window.show(overview);
    // Every pass has to end with the window visible again, because the next combination starts
    // from there; bringForward sees to that.
    for (const QKeyCombination keys : {Qt::CTRL | Qt::Key_W, QKeyCombination(Qt::Key_Escape)}) {
        SCOPED_TRACE(QKeySequence(keys).toString().toStdString());
        window.activateWindow();
        // Shortcuts act only in the active window, and activation comes from the window system
        // some time later. Sending the key without waiting could have no effect.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Sent to a row and not to the window, since a row handles keys of its own and must let
        // these two through.
        QTest::keyClick(window.rows()[0], keys.key(), keys.keyboardModifiers());
        EXPECT_FALSE(window.isVisible());
        window.show(overview);  // the list moves on, the window stays hidden
        EXPECT_FALSE(window.isVisible());
        window.bringForward();
        EXPECT_TRUE(window.isVisible());
    }
}

// A tiling compositor floats a window whose smallest and largest size are one: the window asks
// for exactly its natural size, and follows what it shows.
TEST_F(RadarViews, TheWindowAsksForExactlyItsNaturalSizeAsItChanges) {
    // The sizes are read straight after show(), with no event loop in between, so the window has
    // to settle its size before show() returns.
    SessionWindow window(Language::english);
    window.show(overviewOf({}, now, Language::english));
    const QSize none = window.size();
    EXPECT_EQ(420, none.width());
    window.show(overviewOf(someSessions(), now, Language::english));
    const QSize two = window.size();
    for (const QSize& size : {none, two}) EXPECT_EQ(420, size.width());
    EXPECT_GT(two.height(), none.height());
    // Equal limits are what fixes the size. They must move with the content: limits left over from
    // the empty window would hold the taller list back.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(two, window.maximumSize());
}

// The lines the summary takes in the window, as its label lays them out.
QStringList summaryLines(const QLabel& summary) {
    // Uses the label's own text and font, so the breaks found here are the ones its words allow,
    // including places where a space must not break.
    QTextLayout layout(summary.text(), summary.font());
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the line is measured and before the next one is made: it
        // decides how much text this line takes and so where the next starts. createLine returns
        // an invalid line once the text is used up.
        line.setLineWidth(summary.contentsRect().width());
        lines << summary.text().mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

// Every count of a line keeps its number and what it counts together.
bool holdsWholeCounts(const QString& line) {
    // Splits at the middle dot between counts. "1 needs you · 1" fails, as its last piece has a
    // digit but no letter, and a following line "working" fails the other way round. A dot at the
    // end of a line leaves an empty piece or mere spaces, which pass. Chinese characters count as
    // letters.
    for (const QString& count : line.split(QChar(0xB7), Qt::SkipEmptyParts)) {
        const bool number =
            std::any_of(count.begin(), count.end(), [](QChar c) { return c.isDigit(); });
        const bool word =
            std::any_of(count.begin(), count.end(), [](QChar c) { return c.isLetter(); });
        if (number != word) return false;
    }
    return true;
}

TEST_F(RadarViews, ALongListSaysItScrollsAndTheSummaryKeepsEachCountWhole) {
    // Twelve sessions going through five states give a summary with enough counts to wrap and a
    // list too long for the window. The last session is 13 hours old, the others one minute.
    std::vector<Session> sessions;
    for (int i = 0; i < 12; ++i)
        sessions.push_back({"s" + std::to_string(i), "p" + std::to_string(i),
                            static_cast<SessionState>(i % 5), now - (i < 11 ? 1min : 13h),
                            "/src/p" + std::to_string(i)});
    for (const Language language : {Language::english, Language::chinese}) {
        SCOPED_TRACE(language == Language::english ? "English" : "Chinese");
        SessionWindow window(language);
        window.show(overviewOf(sessions, now, language));
        const QStringList lines = summaryLines(window.summary());
        EXPECT_GT(lines.size(), 1) << "the case needs a summary that wraps";
        for (const QString& line : lines) EXPECT_TRUE(holdsWholeCounts(line)) << line.toStdString();

        EXPECT_TRUE(window.scrollHint().isVisibleTo(&window));
        // Six of the twelve are to be announced as below the visible part, so a change to the
        // height of a row or of the list changes this number.
        EXPECT_EQ(QString::fromStdString(texts::moreBelow(6, language)),
                  window.scrollHint().text());
        QScrollBar* bar = window.list().verticalScrollBar();
        // The hint has to follow the scroll bar at once, as it is checked without letting events
        // run first.
        bar->setValue(bar->maximum());
        EXPECT_FALSE(window.scrollHint().isVisibleTo(&window));

        window.show(overviewOf(someSessions(), now, language));
        EXPECT_FALSE(window.scrollHint().isVisibleTo(&window)) << "two rows need no scrolling";
    }
}

// The expected colour is worked out from the window's own palette, so the test holds for whatever
// shade the theme derives from a light or a dark background.
TEST_F(RadarViews, WindowFollowsTheLightOrDarkPalette) {
    SessionWindow window(Language::english);
    window.show(overviewOf(someSessions(), now, Language::english));
    for (const QColor background : {QColor(Qt::white), QColor(30, 30, 32)}) {
        window.setPalette(QPalette(background, background));
        const QImage image = window.grab().toImage();
        // A point close to the corner, where the window's background is expected and no card.
        EXPECT_EQ(Palette::base().resolve(window.palette()).rgb(), image.pixelColor(2, 2).rgb());
    }
}

}  // namespace
}  // namespace morlune::tray_app
