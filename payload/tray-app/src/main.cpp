// Morlune: a radar of the user's coding-agent sessions in the desktop's tray, as the
// status hook records them in ~/.claude/morlune, one file per session.
#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "AppUpdate.h"
#include "CommandLine.h"
#include "HostList.h"
#include "Language.h"
#include "QuietMessages.h"
#include "Radar.h"
#include "SingleInstance.h"
#include "StartAtLogin.h"
#include "contract/DesktopEntry.h"
#include "contract/Home.h"
#include "contract/StateFolder.h"

int main(int argc, char** argv) {
    using namespace morlune::tray_app;
    // Answered before anything else: no lock, no folder, no window.
    if (const auto answer = answerCommandLine({argv + 1, argv + argc}, preferredLanguage())) {
        (answer->isError ? std::cerr : std::cout) << answer->text;
        return answer->status;
    }
    quietenRuntimeFolderNote();
    // Settled before the display is opened, so that a later start leaves at once even where it
    // could not show anything; it asks the running app to bring its window forward.
    SingleInstance instance(SingleInstance::runtimeFolder());
    if (!instance.claim()) {
        instance.askToComeForward();
        return 0;
    }

    QApplication app(argc, argv);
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
    // socket in the user's own runtime folder.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    radar.followHostsFile(
        hostsFileIn(
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString()),
        "ssh", runtime.isEmpty() ? "none" : runtime + "/morlune-ssh-%C");
    QObject::connect(&instance, &SingleInstance::cameForward, &radar, &Radar::bringForward);
    instance.listen();

    // Taken now: an update replaces the program at this path with its new copy.
    const QString program = QCoreApplication::applicationFilePath();
    AppUpdate update({MORLUNE_PACKAGED_INSTALLER},
                     qEnvironmentVariable("PATH").split(':', Qt::SkipEmptyParts), MORLUNE_VERSION,
                     preferredLanguage());
    radar.offerUpdates(&update, [&instance, &program] {
        instance.release();
        if (QProcess::startDetached(program, {})) return true;
        // Still the one instance, as long as nothing else took the lock meanwhile.
        if (instance.claim()) instance.listen();
        return false;
    });
    update.checkDaily();
    return app.exec();
}
