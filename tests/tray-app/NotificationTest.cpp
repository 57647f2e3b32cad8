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

// True once the radar has taken in what the record `id` says now: any notification it was to
// give for it has gone out, ahead of any given for a later change.
bool took(const Radar& radar, const std::string& id, SessionState state, const std::string& event) {
    return QTest::qWaitFor(
        [&] {
            const auto session = radar.sessions().find(id + ".json");
            return session != radar.sessions().end() && session->second.state == state &&
                   session->second.event == event;
        },
        patience);
}

// The notifier asks the server in the order the sessions came to need the user, so that a
// notification that was to come has come before the one of a later change: these tests check
// that nothing came by the next notification that was to come.
QString summaryOfNext(const NotificationServer& server, size_t shownBefore) {
    if (!QTest::qWaitFor([&] { return server.shown().size() > shownBefore; }, patience)) return {};
    return server.shown()[shownBefore].summary;
}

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
    recordSession(folder, "s1", "working", project);
    ASSERT_TRUE(took(radar, "s1", SessionState::working, "Stop"));

    // Neither what needed the user before the app started nor a session at work was news.
    recordSession(folder, "s1", "needs", project, Clock::now(), "PermissionRequest");
    EXPECT_EQ("web-shop needs you", summaryOfNext(server, 0));
    EXPECT_EQ("It asks for your permission.", server.shown()[0].body);
    EXPECT_TRUE(server.shown()[0].actions.contains("default"));
    EXPECT_EQ("morlune", server.shown()[0].hints.value("desktop-entry").toString());

    // Still needing the user, written again: no news; another session's is next.
    recordSession(folder, "s1", "needs", project, Clock::now(), "Notification");
    recordSession(folder, "waiting", "needs", "/src/api", Clock::now(), "Notification");
    ASSERT_TRUE(took(radar, "s1", SessionState::needs, "Notification"));
    ASSERT_TRUE(took(radar, "waiting", SessionState::needs, "Notification"));
    recordSession(folder, "s2", "needs", "/src/docs", Clock::now(), "Notification");
    EXPECT_EQ("docs needs you", summaryOfNext(server, 1));

    // Back to work, then needing the user again: news again.
    recordSession(folder, "s1", "working", project);
    ASSERT_TRUE(took(radar, "s1", SessionState::working, "Stop"));
    recordSession(folder, "s1", "needs", project, Clock::now(), "Notification");
    ASSERT_EQ("web-shop needs you", summaryOfNext(server, 2));
    EXPECT_EQ("It is waiting for your answer.", server.shown()[2].body);

    FolderHandler handler;
    QDesktopServices::setUrlHandler("file", &handler, "open");
    server.click(3);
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
    const fs::path state = userHome / ".claude" / "morlune";
    recordSession(state, "earlier", "working", "/src/api");
    Radar radar(state, Language::english, false);
    DesktopNotifier notifier(bus.connect("app"));
    radar.offerNotifications(&notifier, settings);
    ASSERT_TRUE(QTest::qWaitFor([&] { return radar.overview().lines.size() == 1; }, patience));

    // Claude Code hands the wired command, tilde and all, to a shell.
    const std::string message = "Claude needs your permission to use Bash";
    ASSERT_EQ(0, exitStatus(
                     startProgram({"/bin/sh", "-c", "~/.claude/hooks/morlune-status.sh needs"},
                                  {"HOME=" + userHome.string(), "PATH=/usr/bin:/bin"},
                                  R"({"session_id":"s1","hook_event_name":"Notification","cwd":")" +
                                      project.string() + R"(","message":")" + message + R"("})")));
    ASSERT_EQ("Claude Code in web-shop needs you", summaryOfNext(server, 0));
    EXPECT_EQ(QString::fromStdString(message), server.shown()[0].body);
}

// The switch for them in the window, by its text in `language`.
QCheckBox* notifyChoice(Radar& radar, const QString& text) {
    for (auto* box : radar.window()->findChildren<QCheckBox*>())
        if (box->text() == text) return box;
    return nullptr;
}

TEST_F(Notifications, TheUserCanTurnThemOffAndTheChoiceIsKept) {
    recordSession(folder, "earlier", "working", "/src/api");
    {
        Radar radar(folder, Language::chinese, false);
        DesktopNotifier notifier(bus.connect("app1"));
        radar.offerNotifications(&notifier, settings);
        QCheckBox* choice = notifyChoice(radar, "会话需要我时通知我");
        ASSERT_NE(nullptr, choice);
        EXPECT_TRUE(choice->isVisibleTo(radar.window()));
        EXPECT_TRUE(choice->isChecked()) << "on until the user turns it off";
        ASSERT_TRUE(QTest::qWaitFor([&] { return radar.overview().lines.size() == 1; }, patience));
        recordSession(folder, "s1", "needs", "/src/web", Clock::now(), "Notification");
        ASSERT_EQ("web 需要你", summaryOfNext(server, 0));
        EXPECT_EQ("它在等你回复。", server.shown()[0].body);
        choice->click();
        EXPECT_FALSE(choice->isChecked());
    }
    EXPECT_FALSE(QSettings(settings, QSettings::IniFormat).value("notifyWhenNeeded").toBool());
    Radar radar(folder, Language::english, false);
    DesktopNotifier notifier(bus.connect("app2"));
    radar.offerNotifications(&notifier, settings);
    QCheckBox* choice = notifyChoice(radar, "Notify me when a session needs me");
    ASSERT_NE(nullptr, choice);
    EXPECT_FALSE(choice->isChecked());
    ASSERT_TRUE(QTest::qWaitFor([&] { return radar.overview().lines.size() == 2; }, patience));
    recordSession(folder, "s2", "needs", "/src/api", Clock::now(), "Notification");
    ASSERT_TRUE(took(radar, "s2", SessionState::needs, "Notification"));

    // Turned on again, the next session to need the user is the next notification.
    choice->click();
    recordSession(folder, "s3", "needs", "/src/docs", Clock::now(), "Notification");
    EXPECT_EQ("docs needs you", summaryOfNext(server, 1));
}

}  // namespace
}  // namespace morlune::tray_app
