/*
 * Builds the controller under test over the fixture's scripted installer, and collects what Qt
 * warns about threads. Qt may call the message handler from any thread, so a mutex guards the
 * shared list.
 */
#include "WindowFixture.h"

#include <mutex>

#include "support/Language.h"

namespace morlune::test {

std::unique_ptr<InstallerWindowController> WindowTest::makeController() {
    return std::make_unique<InstallerWindowController>(installer, language(), confirm,
                                                       std::chrono::milliseconds(0));
}

namespace {

std::mutex warningsMutex;
std::vector<std::string> warnings;

void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    if (!message.contains(QStringLiteral("thread"), Qt::CaseInsensitive)) return;
    const std::lock_guard lock(warningsMutex);
    warnings.push_back(message.toStdString());
}

}  // namespace

// Empties the list before the handler goes in. With one shared list, a second object alive at the
// same time would wipe the first one's messages.
ThreadWarnings::ThreadWarnings() {
    const std::lock_guard lock(warningsMutex);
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
