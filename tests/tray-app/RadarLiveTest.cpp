/*
 * Runs a real Radar against a real folder on disk and checks that what it shows catches up with
 * each change. The tests write, replace or remove records, then wait in QTest::qWaitFor, which
 * keeps Qt's event loop turning so that the radar can react. Each wait is for a condition, not a
 * set time, and gives up after `patience`. Both ways of showing sessions are covered, the tray and
 * the window, along with a folder that is missing, removed or renamed.
 */
#include <QTest>
#include <functional>

#include "Radar.h"
#include "RadarTest.h"
#include "SessionFolder.h"
#include "support/TempFolder.h"

namespace morlune::tray_app {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// How long a change may take to show before the test gives up; the app settles within a
// quarter of a second, the rest is room for a busy machine.
std::vector<std::string> shownLines(const Radar& radar) {
    std::vector<std::string> texts;
    for (const auto& line : radar.overview().lines) texts.push_back(line.text);
    return texts;
}

using RadarLive = RadarTest;

TEST_F(RadarLive, WithoutATrayTheSessionsShowInAWindow) {
    TempFolder home;
    const auto folder = home / "morlune";
    recordSession(folder, "a", "working", "/src/web");
    recordSession(folder, "b", "needs", "/src/api", Clock::now() - std::chrono::minutes(3));
    // The last argument says whether a tray is available. Without one the window is made straight
    // away; with one it stays null until bringForward is called.
    Radar radar(folder, Language::english, false);
    ASSERT_NE(nullptr, radar.window());
    EXPECT_EQ(nullptr, radar.tray());
    // Up at once, filled in as the folder is read.
    EXPECT_TRUE(radar.window()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return radar.window()->rows().size() == 2; }, patience));
    // "api" comes first although it was recorded second and is three minutes older, because needs
    // ranks above working.
    EXPECT_EQ("api · session b — needs you · 3 min ago", radar.window()->rows()[0]->line().text);
    EXPECT_EQ("web · session a — working · just now", radar.window()->rows()[1]->line().text);
}

// Started again beside the tray, the app shows its window, with the sessions and the choices.
TEST_F(RadarLive, BroughtForwardBesideTheTrayItShowsItsWindow) {
    TempFolder home;
    const auto folder = home / "morlune";
    recordSession(folder, "a", "working", "/src/web");
    Radar radar(folder, Language::english, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return radar.overview().lines.size() == 1; }, patience));
    EXPECT_EQ(nullptr, radar.window());
    radar.bringForward();
    ASSERT_NE(nullptr, radar.window());
    EXPECT_TRUE(radar.window()->isVisible());
    // No wait here: the radar had already read the session, so the new window must hold it from
    // the start. The record added below checks that the window also follows later changes.
    ASSERT_EQ(1u, radar.window()->rows().size());
    EXPECT_EQ("web · session a — working · just now", radar.window()->rows()[0]->line().text);
    recordSession(folder, "b", "needs", "/src/api");
    EXPECT_TRUE(QTest::qWaitFor([&] { return radar.window()->rows().size() == 2; }, patience));
}

TEST_F(RadarLive, FollowsTheFolderAsRecordsAreRenamedIntoItAndRemoved) {
    // The same steps run with and without a tray, each time in a fresh temporary home.
    for (const bool trayAvailable : {true, false}) {
        SCOPED_TRACE(trayAvailable ? "tray" : "window");
        TempFolder home;
        // The hook has not run yet: there is no folder to watch at the start.
        const auto folder = home / ".claude" / "morlune";
        Radar radar(folder, Language::english, trayAvailable);
        EXPECT_EQ(Look::quiet, radar.overview().look);

        recordSession(folder, "s1", "working", "/src/web");
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return radar.overview().look == Look::working; }, patience));
        // Needs no wait of its own, since the look and the lines are read from the same overview.
        EXPECT_EQ(std::vector<std::string>{"web · session s1 — working · just now"},
                  shownLines(radar));

        // The same id means the same file, so the record is replaced and the one line changes its
        // state instead of a second one appearing.
        recordSession(folder, "s1", "needs", "/src/web");
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return radar.overview().look == Look::needs; }, patience));
        EXPECT_EQ(std::vector<std::string>{"web · session s1 — needs you · just now"},
                  shownLines(radar));

        fs::remove(folder / "s1.json");
        EXPECT_TRUE(QTest::qWaitFor([&] { return radar.overview().lines.empty(); }, patience));

        // The folder goes, which the radar sees, and comes back: it is watched again.
        recordSession(folder, "s1", "working", "/src/web");
        ASSERT_TRUE(QTest::qWaitFor([&] { return radar.overview().lines.size() == 1; }, patience));
        // The empty list has to be seen before the next record is written; otherwise the test
        // would not show that the radar noticed the loss and began watching anew.
        fs::remove_all(folder);
        ASSERT_TRUE(QTest::qWaitFor([&] { return radar.overview().lines.empty(); }, patience));
        // A done session gives the idle look, which nothing earlier in this test produced, so the
        // wait cannot be met by a leftover state.
        recordSession(folder, "s2", "done", "/src/cli");
        EXPECT_TRUE(QTest::qWaitFor([&] { return radar.overview().look == Look::idle; }, patience));
    }
}

// Whatever happens to the folder and its ancestors, the records on disk show in the end.
TEST_F(RadarLive, KeepsFollowingTheFolderThroughRemovalsAndRenames) {
    // `disturb` gets the radar as well because the last case has to wait, halfway through, until
    // the loss has been seen.
    struct Case {
        const char* name;
        std::function<void(const fs::path& claude, const fs::path& folder, const Radar& radar)>
            disturb;
    };
    const Case cases[] = {
        {"folder removed and made again in a tight loop",
         [](const fs::path&, const fs::path& folder, const Radar&) {
             // A full second of removing and making gives the radar many chances to meet the
             // folder in either state. Each round ends with the folder made, so it exists when the
             // loop stops.
             const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
             while (std::chrono::steady_clock::now() < until) {
                 fs::remove_all(folder);
                 fs::create_directories(folder);
             }
         }},
        {"folder renamed away and another made",
         [](const fs::path&, const fs::path& folder, const Radar&) {
             fs::rename(folder, folder.string() + "-old");
             fs::create_directories(folder);
         }},
        {"folder renamed away and back",
         [](const fs::path&, const fs::path& folder, const Radar&) {
             fs::rename(folder, folder.string() + "-old");
             // The only case in which the "before" record survives, as it travels with its folder.
             fs::rename(folder.string() + "-old", folder);
         }},
        {"~/.claude renamed away and another made",
         [](const fs::path& claude, const fs::path& folder, const Radar&) {
             fs::rename(claude, claude.string() + "-old");
             fs::create_directories(folder);
         }},
        {"~/.claude removed, then made again once the radar has seen it go",
         [](const fs::path& claude, const fs::path& folder, const Radar& radar) {
             fs::remove_all(claude);
             // A failed ASSERT inside a lambda leaves only the lambda; the body of the test would
             // carry on.
             ASSERT_TRUE(QTest::qWaitFor([&] { return radar.overview().lines.empty(); }, patience));
             fs::create_directories(claude);
             fs::create_directories(folder);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder home;
        const auto claude = home / ".claude";
        const auto folder = claude / "morlune";
        recordSession(folder, "before", "working", "/src/web");
        Radar radar(folder, Language::english, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return radar.overview().lines.size() == 1; }, patience));

        c.disturb(claude, folder, radar);
        // The radar has caught up with the disturbance before the next record comes.
        const size_t disturbed = readSessionFolder(folder).size();
        // The expected number comes from the disk, not from the case: 1 where the folder was
        // renamed back, 0 in the others. Waiting for it keeps a late reaction to the disturbance
        // from being mistaken for one to the next record.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return radar.overview().lines.size() == disturbed; }, patience));
        recordSession(folder, "after", "needs", "/src/api");
        const size_t onDisk = readSessionFolder(folder).size();
        // Both conditions matter: the look shows that the new record was seen, and the count that
        // nothing stale is still listed and nothing on disk is left out, so 2 lines after the
        // rename back and 1 otherwise.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return radar.overview().look == Look::needs &&
                       radar.overview().lines.size() == onDisk;
            },
            patience));
        // When the wait has given up, this prints the look the radar was left with.
        EXPECT_EQ(Look::needs, radar.overview().look);
    }
}

}  // namespace
}  // namespace morlune::tray_app
