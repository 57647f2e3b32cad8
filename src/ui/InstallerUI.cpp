#include "ui/InstallerUI.h"

#include <QApplication>
#include <QTimer>
#include <iostream>

#include "install/Language.h"
#include "ui/BundleIcon.h"
#include "ui/WindowedRun.h"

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

int runWindow(Installer& installer) {
    WindowedRun windowed(installer);
    QApplication::setQuitOnLastWindowClosed(WindowedRun::quitsOnLastWindowClosed());
    // The window is built once the event loop runs, as an application finishes launching.
    QTimer::singleShot(0, &windowed, &WindowedRun::showWindow);
    QApplication::exec();
    // The windowed run goes first and takes the controller with it, which waits for an install
    // that the user closed the window on.
    return 0;
}

int printLayoutReport(Installer& installer) {
    const InstallerWindowController controller(installer);
    std::cout << controller.layoutReport().toStdString() << "\n";
    std::cout.flush();
    return 0;
}

}  // namespace

}  // namespace morlune

extern "C" int morlune_window_main(int run, int argc, char** argv, morlune::System* system,
                                   morlune::Installer* installer) {
    using namespace morlune;
    // The module holds its own copy of the language; the engine it drives is the entry's.
    Language::decide(*system);
    qtMessages = qInstallMessageHandler(withoutRuntimeFolderNote);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morlune Installer"));
    QApplication::setWindowIcon(bundleIcon(*system));
    return WindowRun(run) == WindowRun::layoutReport ? printLayoutReport(*installer)
                                                     : runWindow(*installer);
}
