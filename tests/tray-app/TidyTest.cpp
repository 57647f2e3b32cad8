// Sessions that ended go when the user dismisses them, all at once with "Clear finished", and by
// themselves a day after they ended; a session that works or needs the user stays.
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QToolButton>

#include "Radar.h"
#include "RadarTest.h"
#include "support/TempFolder.h"

namespace morlune::tray_app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::TempFolder;

using Tidy = RadarTest;

SessionRow* rowOf(SessionWindow& window, const std::string& record) {
    for (SessionRow* row : window.rows())
        if (row->line().record == record) return row;
    return nullptr;
}

TEST_F(Tidy, EndedSessionsAreDismissedByButtonKeyOrAllAtOnceAndTheirRecordsGo) {
    TempFolder home;
    const fs::path folder = home / "morlune";
    recordSession(folder, "clicked", "done", "/src/a");
    recordSession(folder, "keyed", "done", "/src/b");
    recordSession(folder, "gone", "working", "/src/c", Clock::now() - 13h);
    recordSession(folder, "finished", "done", "/src/d");
    recordSession(folder, "working", "working", "/src/e");
    recordSession(folder, "needs", "needs", "/src/f");
    Radar radar(folder, Language::english, false);
    SessionWindow& window = *radar.window();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.rows().size() == 6; }, patience));

    // A session at work offers no dismissing, and Delete on it does nothing.
    SessionRow* working = rowOf(window, "working.json");
    EXPECT_FALSE(working->findChild<QToolButton*>()->isVisibleTo(working));
    QTest::keyClick(working, Qt::Key_Delete);
    EXPECT_TRUE(fs::exists(folder / "working.json"));

    QToolButton* dismiss = rowOf(window, "clicked.json")->findChild<QToolButton*>();
    ASSERT_TRUE(dismiss->isVisibleTo(&window));
    EXPECT_EQ("Dismiss a, session clicked, done, just now", dismiss->accessibleName());
    QTest::mouseClick(dismiss, Qt::LeftButton);
    EXPECT_FALSE(fs::exists(folder / "clicked.json"));
    EXPECT_EQ(nullptr, rowOf(window, "clicked.json"));

    QTest::keyClick(rowOf(window, "keyed.json"), Qt::Key_Delete);
    EXPECT_FALSE(fs::exists(folder / "keyed.json"));

    ASSERT_TRUE(window.clearEnded().isVisibleTo(&window));
    QTest::mouseClick(&window.clearEnded(), Qt::LeftButton);
    EXPECT_EQ((std::vector<std::string>{"needs.json", "working.json"}), test::namesIn(folder));
    EXPECT_EQ(2u, window.rows().size());
    EXPECT_FALSE(window.clearEnded().isVisibleTo(&window)) << "nothing left to clear";
}

// The hook wrote the record again since it was read: the session is back at work and stays.
TEST_F(Tidy, ASessionThatCameBackIsNotDismissed) {
    TempFolder home;
    const fs::path folder = home / "morlune";
    recordSession(folder, "s1", "done", "/src/a");
    Radar radar(folder, Language::english, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return radar.window()->rows().size() == 1; }, patience));
    recordSession(folder, "s1", "working", "/src/a");
    radar.dismiss("s1.json");
    EXPECT_TRUE(fs::exists(folder / "s1.json"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return radar.overview().lines.size() == 1 &&
                   radar.overview().lines[0].standing == Standing::working;
        },
        patience));
}

TEST_F(Tidy, RecordsOfSessionsThatEndedLongAgoAreSweptByThemselves) {
    // The records' times lie in the past; the sweep runs at a fixed moment after them.
    const Clock::time_point sweptAt = Clock::now() - 30 * 24h;
    const struct Case {
        const char* name;
        const char* keepHours;  // the setting; nullptr: not set
        std::vector<std::string> kept;
    } cases[] = {
        {"a day by default", nullptr, {"needs-old.json", "recent-done.json", "working-old.json"}},
        {"two hours", "2", {"needs-old.json", "working-old.json"}},
        {"never",
         "0",
         {"done-old.json", "needs-old.json", "recent-done.json", "started-old.json",
          "working-old.json"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder home;
        const fs::path folder = home / "morlune";
        recordSession(folder, "done-old", "done", "/src/a", sweptAt - 25h);
        recordSession(folder, "started-old", "session-start", "/src/b", sweptAt - 25h);
        recordSession(folder, "recent-done", "done", "/src/c", sweptAt - 3h);
        recordSession(folder, "working-old", "working", "/src/d", sweptAt - 3 * 24h);
        recordSession(folder, "needs-old", "needs", "/src/e", sweptAt - 3 * 24h);
        const QString settings = QString::fromStdString((home / "Morlune.conf").string());
        if (c.keepHours)
            QSettings(settings, QSettings::IniFormat)
                .setValue("forgetEndedAfterHours", c.keepHours);

        Radar radar(folder, Language::english, false);
        radar.useClock([&] { return sweptAt; });
        DesktopNotifier notifier(QDBusConnection("none"));
        radar.offerNotifications(&notifier, settings);
        // Swept once the folder is read; and again, all done by the time it returns.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return radar.sessions().size() == c.kept.size(); }, patience));
        radar.sweep();
        EXPECT_EQ(c.kept, test::namesIn(folder));
        EXPECT_EQ(c.kept.size(), radar.sessions().size());
    }
}

}  // namespace
}  // namespace morlune::tray_app
