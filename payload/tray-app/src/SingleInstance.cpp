#include "SingleInstance.h"

#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace morlune::tray_app {

SingleInstance::SingleInstance(const QString& runtimeFolder)
    : lock_(QDir(runtimeFolder).filePath("morlune.lock")) {
    // Only a dead holder makes the lock stale, never its age: the app runs for days.
    lock_.setStaleLockTime(0);
}

bool SingleInstance::claim() {
    QDir().mkpath(QFileInfo(lock_.fileName()).absolutePath());
    return lock_.tryLock(0);
}

QString SingleInstance::runtimeFolder() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Qt gives none when the folder is not the user's own; the lock must still not land in
    // whatever folder the app was started from.
    return !runtime.isEmpty() ? runtime
                              : QDir::temp().filePath(QString("morlune-%1").arg(getuid()));
}

}  // namespace morlune::tray_app
