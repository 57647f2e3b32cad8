// The real status hook, run as Claude Code runs it, into a home of its own, with the app
// watching that home's state folder.
#include <QTest>

#include "Programs.h"
#include "Radar.h"
#include "RadarTest.h"
#include "support/TempFolder.h"

namespace morlune::tray_app {
namespace {

using test::TempFolder;

using HookEndToEnd = RadarTest;

TEST_F(HookEndToEnd, TheAppShowsWhatTheHookRecords) {
    // Serves as HOME for the hook and holds the folder the radar watches, so both meet in the same
    // place. The test does not create that folder itself.
    TempFolder home;
    Radar radar(home / ".claude" / "morlune", Language::chinese, true);
    const std::string event =
        R"({"session_id":"4f2a-77","hook_event_name":"Notification",)"
        R"("cwd":"/home/ada/my \"q\" 项目","transcript_path":"/tmp/t.jsonl"})";
    // The argument the hook is run with, and what the radar has to show afterwards.
    struct Step {
        const char* state;
        Look look;
        std::string line;
        std::string count;
    };
    // All steps share one session id, so each replaces the line of the step before and the count
    // stays at 1.
    const Step steps[] = {
        {"session-start", Look::idle, "my \"q\" 项目 · 会话 4f2a-77 — 已开始 · 刚刚", "已开始 1"},
        {"working", Look::working, "my \"q\" 项目 · 会话 4f2a-77 — 工作中 · 刚刚", "工作中 1"},
        {"needs", Look::needs, "my \"q\" 项目 · 会话 4f2a-77 — 需要你 · 刚刚", "需要你 1"},
        {"done", Look::idle, "my \"q\" 项目 · 会话 4f2a-77 — 已完成 · 刚刚", "已完成 1"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.state);
        const pid_t hook =
            startProgram({MORLUNE_STATUS_HOOK, step.state},
                         {"HOME=" + home.path().string(), "PATH=/usr/bin:/bin"}, event);
        ASSERT_EQ(0, exitStatus(hook));
        // Waits with Qt's event loop running, so that the radar can take in the change.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // The size comes first, as there may be no line to index yet.
                const auto& lines = radar.overview().lines;
                return lines.size() == 1 && lines[0].text == step.line;
            },
            5000));
        // Read only after the line has arrived; before that, these would still show the previous
        // step.
        EXPECT_EQ(step.look, radar.overview().look);
        EXPECT_EQ("Morlune\n" + step.count, radar.overview().summary);
    }
}

}  // namespace
}  // namespace morlune::tray_app
