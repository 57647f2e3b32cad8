#include "QuietMessages.h"

#include <QString>
#include <QtGlobal>

namespace morlune::tray_app {

namespace {

QtMessageHandler qtHandler = nullptr;

void withoutRuntimeFolderNote(QtMsgType type, const QMessageLogContext& context,
                              const QString& message) {
    if (!message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set")))
        qtHandler(type, context, message);
}

}  // namespace

void quietenRuntimeFolderNote() {
    qtHandler = qInstallMessageHandler(withoutRuntimeFolderNote);
}

}  // namespace morlune::tray_app
