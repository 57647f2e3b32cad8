#include "SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace morlune::radar {

SingleInstance::SingleInstance(const QString& runtimeFolder)
    : lock_(QDir(runtimeFolder).filePath("morlune.lock")) {
    // Only a dead holder makes the lock stale; by default an old lock counts as stale too, which
    // would let a second app start beside one that has been running for a while.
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
