#include "SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace morlune::radar {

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
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

}  // namespace morlune::radar
