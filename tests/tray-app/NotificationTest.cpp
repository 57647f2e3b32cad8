#include <QCheckBox>
#include <QDesktopServices>
#include <QSettings>
#include <QTest>

#include "NotificationServer.h"
#include "Programs.h"
#include "Radar.h"
#include "RadarTest.h"
#include "support/TempFolder.h"

namespace morlune::tray_app {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

constexpr int patience = 5000;
// Long enough for a change to be read and shown; a notification that was to come has come.
constexpr int settled = 800;

// A notification server of the test's own, on a bus of its own.
class Notifications : public RadarTest {
  protected:
    void SetUp() override {
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        ASSERT_TRUE(server.serve(bus.connect("server")));
    }

    PrivateBus bus;
    NotificationServer server;
    TempFolder home;
    const fs::path folder = home / "morlune";
    const QString settings = QString::fromStdString((home / "Morlune.conf").string());
};

TEST_F(Notifications, OneNudgeWhenASessionComesToNeedTheUserAndClickingItOpensTheSession) {
    const std::string project = (home / "web-shop").string();
    fs::create_directories(project);
    recordSession(folder, "waiting", "needs", "/src/api");

    Radar radar(folder, Language::english, false);
    DesktopNotifier notifier(bus.connect("app"));
    radar.offerNotifications(&notifier, settings);
    ASSERT_TRUE(QTest::qWaitFor([&] { return radar.overview().lines.size() == 1; }, patience));
    QTest::qWait(settled);
    EXPECT_TRUE(server.shown().empty()) << "needed the user before the app started";

    recordSession(folder, "s1", "working", project);
    QTest::qWait(settled);
    EXPECT_TRUE(server.shown().empty());

    recordSession(folder, "s1", "needs", project, Clock::now(), "PermissionRequest");
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.shown().size() == 1; }, patience));
    EXPECT_EQ("web-shop needs you", server.shown()[0].summary);
    EXPECT_EQ("It asks for your permission.", server.shown()[0].body);
    EXPECT_TRUE(server.shown()[0].actions.contains("default"));
    EXPECT_EQ("morlune", server.shown()[0].hints.value("desktop-entry").toString());

    // Still needing the user, written again: no news.
    recordSession(folder, "s1", "needs", project, Clock::now(), "Notification");
    recordSession(folder, "waiting", "needs", "/src/api", Clock::now(), "Notification");
    QTest::qWait(settled);
    EXPECT_EQ(1u, server.shown().size());

    // Back to work, then needing the user again: news again.
    recordSession(folder, "s1", "working", project);
    QTest::qWait(settled);
    recordSession(folder, "s1", "needs", project, Clock::now(), "Notification");
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.shown().size() == 2; }, patience));
    EXPECT_EQ("It is waiting for your answer.", server.shown()[1].body);

    FolderHandler handler;
    QDesktopServices::setUrlHandler("file", &handler, "open");
    server.click(2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !handler.opened.isEmpty(); }, patience));
    EXPECT_EQ(QStringList{QString::fromStdString(project)}, handler.opened);
    QDesktopServices::unsetUrlHandler("file");
}

// What the agent said, through the hook as the installer wires it, is what the notification says.
TEST_F(Notifications, TheAgentsMessageReachesTheNotificationThroughTheInstalledHook) {
    TempFolder root;
    ASSERT_EQ(0, exitStatus(startProgram(
                     {MORLUNE_INSTALLER},
                     {"MORLUNE_INSTALL_HEADLESS=1", "MORLUNE_INSTALL_ROOT=" + root.path().string(),
                      "PATH=/usr/bin:/bin"})));
    const fs::path userHome = root / "home", project = userHome / "web-shop";
    fs::create_directories(project);
    Radar radar(userHome / ".claude" / "morlune", Language::english, false);
    DesktopNotifier notifier(bus.connect("app"));
    radar.offerNotifications(&notifier, settings);
    QTest::qWait(settled);

    // Claude Code hands the wired command, tilde and all, to a shell.
    const std::string message = "Claude needs your permission to use Bash";
    ASSERT_EQ(0, exitStatus(
                     startProgram({"/bin/sh", "-c", "~/.claude/hooks/morlune-status.sh needs"},
                                  {"HOME=" + userHome.string(), "PATH=/usr/bin:/bin"},
                                  R"({"session_id":"s1","hook_event_name":"Notification","cwd":")" +
                                      project.string() + R"(","message":")" + message + R"("})")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.shown().size() == 1; }, patience));
    EXPECT_EQ("Claude Code in web-shop needs you", server.shown()[0].summary);
    EXPECT_EQ(QString::fromStdString(message), server.shown()[0].body);
}

TEST_F(Notifications, TheUserCanTurnThemOffAndTheChoiceIsKept) {
    {
        Radar radar(folder, Language::chinese, false);
        DesktopNotifier notifier(bus.connect("app1"));
        radar.offerNotifications(&notifier, settings);
        QCheckBox* choice = nullptr;
        for (auto* box : radar.window()->findChildren<QCheckBox*>())
            if (box->text() == "会话需要我时通知我") choice = box;
        ASSERT_NE(nullptr, choice);
        EXPECT_TRUE(choice->isVisibleTo(radar.window()));
        EXPECT_TRUE(choice->isChecked()) << "on until the user turns it off";
        QTest::qWait(settled);
        recordSession(folder, "s1", "needs", "/src/web", Clock::now(), "Notification");
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.shown().size() == 1; }, patience));
        EXPECT_EQ("web 需要你", server.shown()[0].summary);
        EXPECT_EQ("它在等你回复。", server.shown()[0].body);
        choice->click();
        EXPECT_FALSE(choice->isChecked());
    }
    EXPECT_FALSE(QSettings(settings, QSettings::IniFormat).value("notifyWhenNeeded").toBool());
    Radar radar(folder, Language::english, false);
    DesktopNotifier notifier(bus.connect("app2"));
    radar.offerNotifications(&notifier, settings);
    QTest::qWait(settled);
    recordSession(folder, "s2", "needs", "/src/api", Clock::now(), "Notification");
    QTest::qWait(settled);
    EXPECT_EQ(1u, server.shown().size());
}

}  // namespace
}  // namespace morlune::tray_app
