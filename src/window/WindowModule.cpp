#include "window/WindowModule.h"

#include <QApplication>
#include <QTimer>
#include <iostream>

#include "window/BundleIcon.h"
#include "window/WindowModuleRun.h"

namespace morlune {

namespace {

QtMessageHandler qtMessages = nullptr;

// Qt tells on standard error that XDG_RUNTIME_DIR is not set (as under su or sudo) when it takes
// a folder of its own instead, which serves the installer as well: nothing the user needs to
// hear. Every other message of Qt goes on as before.
void withoutRuntimeFolderNote(QtMsgType type, const QMessageLogContext& context,
                              const QString& message) {
    if (message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    qtMessages(type, context, message);
}

int runWindow(Installer& installer, Language language, System& system) {
    // Only a window that is shown needs the icon, and reading it loads the SVG support.
    QApplication::setWindowIcon(bundleIcon(system));
    WindowModuleRun windowed(installer, language);
    QApplication::setQuitOnLastWindowClosed(WindowModuleRun::quitsOnLastWindowClosed());
    // The window is built once the event loop runs, as an application finishes launching.
    QTimer::singleShot(0, &windowed, &WindowModuleRun::showWindow);
    QApplication::exec();
    // The windowed run goes first and takes the controller with it, which waits for an install
    // that the user closed the window on.
    return 0;
}

int printLayoutReport(Installer& installer, Language language) {
    const InstallerWindowController controller(installer, language);
    std::cout << controller.layoutReport().toStdString() << "\n";
    std::cout.flush();
    return 0;
}

}  // namespace

}  // namespace morlune

extern "C" int morlune_window_main(int run, int language, int argc, char** argv,
                                   morlune::System* system, morlune::Installer* installer) {
    using namespace morlune;
    qtMessages = qInstallMessageHandler(withoutRuntimeFolderNote);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morlune Installer"));
    const auto shownIn = static_cast<Language>(language);
    return WindowModuleTask(run) == WindowModuleTask::layoutReport ? printLayoutReport(*installer, shownIn)
                                                     : runWindow(*installer, shownIn, *system);
}
