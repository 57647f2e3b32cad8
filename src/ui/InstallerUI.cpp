#include "ui/InstallerUI.h"

#include <QApplication>
#include <QTimer>
#include <iostream>

#include "ui/BundleIcon.h"
#include "ui/InstallerDelegate.h"

namespace morlune {

namespace {

int runWindow() {
    InstallerDelegate delegate;
    QApplication::setQuitOnLastWindowClosed(
        InstallerDelegate::applicationShouldTerminateAfterLastWindowClosed());
    // The window is built once the event loop runs, as an application finishes launching.
    QTimer::singleShot(0, &delegate, &InstallerDelegate::applicationDidFinishLaunching);
    QApplication::exec();
    // The delegate goes first and takes the controller with it, which waits for an install
    // that the user closed the window on.
    return 0;
}

int printLayoutReport() {
    const InstallerWindowController controller;
    std::cout << controller.layoutReport().toStdString() << "\n";
    std::cout.flush();
    return 0;
}

}  // namespace

}  // namespace morlune

extern "C" int morlune_window_main(int run, int argc, char** argv) {
    using namespace morlune;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morlune Installer"));
    QApplication::setWindowIcon(bundleIcon(System::real()));
    return WindowRun(run) == WindowRun::layoutReport ? printLayoutReport() : runWindow();
}
