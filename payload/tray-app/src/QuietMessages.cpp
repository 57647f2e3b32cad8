/*
 * Filters what Qt prints: one handler drops a single note, holds other messages while the display
 * opens, and otherwise passes them to the handler installed before it.
 */
#include "QuietMessages.h"

#include <unistd.h>

#include <QString>
#include <QtGlobal>
#include <utility>
#include <vector>

namespace morlune::tray_app {

namespace {

QtMessageHandler qtHandler = nullptr;

struct HeldMessage {
    QtMsgType type;
    QString message;
};
bool holding = false;
std::string noDisplayLine;
std::vector<HeldMessage> held;

void withoutRuntimeFolderNote(QtMsgType type, const QMessageLogContext& context,
                              const QString& message) {
    if (message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    // Qt aborts once a handler returns from a fatal message, so the process has to leave from
    // here.
    if (holding && type == QtFatalMsg) {
        (void)!::write(STDERR_FILENO, noDisplayLine.data(), noDisplayLine.size());
        ::_exit(2);
    }
    if (holding) {
        held.push_back({type, message});
        return;
    }
    qtHandler(type, context, message);
}

}  // namespace

void quietenRuntimeFolderNote() {
    qtHandler = qInstallMessageHandler(withoutRuntimeFolderNote);
}

void openingDisplay(std::string line) {
    noDisplayLine = std::move(line);
    holding = true;
}

void displayOpened() {
    holding = false;
    // The list is emptied and `holding` cleared first, so a message raised during the replay goes
    // straight through.
    for (const HeldMessage& message : std::exchange(held, {}))
        qtHandler(message.type, QMessageLogContext(), message.message);
}

}  // namespace morlune::tray_app
