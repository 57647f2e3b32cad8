/*
 * Sets up the sandbox that the window tests install into, and collects what Qt warns about
 * threads. The warnings go into one list shared by the whole process, because a Qt message handler
 * is a plain function, so a test keeps one ThreadWarnings at a time.
 */
#include "WindowFixture.h"

#include <mutex>

#include "appstep/AppIdentity.h"

namespace morlune::test {

WindowTest::WindowTest() {
    system.resources = MORLUNE_RESOURCES;
    paths.applications = temp / "sandbox" / "Applications";
    paths.home = temp / "sandbox" / "home";
    fs::create_directories(paths.applications);
    fs::create_directories(paths.home);
}

std::unique_ptr<InstallerWindowController> WindowTest::makeController(bool sandboxed) {
    return makeController(system, sandboxed);
}

std::unique_ptr<InstallerWindowController> WindowTest::makeController(System& with,
                                                                      bool sandboxed) {
    // A copy, so the flag chosen for one controller does not stay in the fixture's own paths.
    InstallPaths where = paths;
    where.isSandboxed = sandboxed;
    return std::make_unique<InstallerWindowController>(where, with, confirm);
}

void WindowTest::markInstalled() {
    makeBundle(paths.installedApp(), appBundleIdentifier(), "morlune");
}

namespace {

// Qt calls the handler on whichever thread logs, so the list needs a lock.
std::mutex warningsMutex;
std::vector<std::string> warnings;

void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    if (!message.contains(QStringLiteral("thread"), Qt::CaseInsensitive)) return;
    const std::lock_guard lock(warningsMutex);
    warnings.push_back(message.toStdString());
}

}  // namespace

ThreadWarnings::ThreadWarnings() {
    const std::lock_guard lock(warningsMutex);
    // Cleared before the handler goes in, so messages of an earlier instance are not counted.
    warnings.clear();
    qInstallMessageHandler(recordWarning);
}

ThreadWarnings::~ThreadWarnings() {
    qInstallMessageHandler(nullptr);
}

std::vector<std::string> ThreadWarnings::messages() const {
    const std::lock_guard lock(warningsMutex);
    return warnings;
}

}  // namespace morlune::test
