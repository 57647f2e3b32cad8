// The radar's module: the tray and the window, which `morlune` loads to show them.
#include <QApplication>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <type_traits>

#include "AppUpdate.h"
#include "FollowedHosts.h"
#include "Language.h"
#include "QuietMessages.h"
#include "Radar.h"
#include "RadarModule.h"
#include "RuntimeFolder.h"
#include "SingleInstance.h"
#include "StartAtLogin.h"
#include "Texts.h"
#include "contract/DesktopEntry.h"
#include "contract/Home.h"
#include "contract/StateFolder.h"

extern "C" __attribute__((visibility("default"))) int morlune_radar_main(int argc, char** argv) {
    using namespace morlune::tray_app;
    static_assert(std::is_same_v<decltype(&morlune_radar_main), RadarModuleMain>);
    quietenRuntimeFolderNote();
    const bool updated = takeStartedByUpdate();
    // Settled before the display is opened, so that a later start leaves at once even where it
    // could not show anything; it asks the running app to bring its window forward.
    const QString runtime = runtimeFolder();
    SingleInstance instance(runtime);
    if (!instance.claim()) {
        instance.askToComeForward();
        return 0;
    }

    // A display named but out of reach makes Qt give up: one line saying so instead.
    openingDisplay(texts::noDisplay(preferredLanguage()));
    QApplication app(argc, argv);
    displayOpened();
    app.setApplicationName("Morlune");
    const bool trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    // The tray's menu is no window whose closing should end the app; the fallback window is.
    app.setQuitOnLastWindowClosed(!trayAvailable);
    // The menu entry's name, so that the desktop shows the app's window under its icon.
    QGuiApplication::setDesktopFileName(morlune::desktop::appId);
    const std::filesystem::path home = morlune::userHome(std::getenv("HOME"));
    Radar radar(morlune::state::folderIn(home), preferredLanguage(), trayAvailable);
    radar.offerStartAtLogin(StartAtLogin(home));
    radar.openSessionsWith(SessionOpener(home));
    DesktopNotifier notifier(QDBusConnection::sessionBus());
    radar.offerNotifications(
        &notifier, QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                       "/Morlune/Morlune.conf");
    // The other machines the user follows, each over one ssh multiplexed through a control
    // socket in the same folder as the lock, which only the user can write into.
    const SshSettings ssh = usersSsh(runtime);
    radar.followHostsFile(usersHostsFile(), ssh.program, ssh.controlPath);
    QObject::connect(&instance, &SingleInstance::cameForward, &radar, &Radar::bringForward);
    instance.listen();

    // Taken now: an update replaces the program at this path with its new copy.
    const QString program = QCoreApplication::applicationFilePath();
    AppUpdate update({MORLUNE_PACKAGED_INSTALLER},
                     qEnvironmentVariable("PATH").split(':', Qt::SkipEmptyParts), MORLUNE_VERSION,
                     preferredLanguage());
    radar.offerUpdates(&update, [&instance, &program] {
        instance.release();
        if (startUpdatedCopy(program)) return true;
        // Still the one instance, as long as nothing else took the lock meanwhile.
        if (instance.claim()) instance.listen();
        return false;
    });
    if (updated) radar.tellUpdated(MORLUNE_VERSION);
    update.checkDaily();
    return app.exec();
}
