#include "SingleInstance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <cstring>

namespace morlune::tray_app {

SingleInstance::SingleInstance(const QString& runtimeFolder)
    : unguarded_(runtimeFolder.isEmpty()),
      lock_(QDir(runtimeFolder).filePath("morlune.lock")),
      socket_(QDir(runtimeFolder).filePath("morlune.socket")) {
    // Only a dead holder makes the lock stale, never its age: the app runs for days.
    lock_.setStaleLockTime(0);
}

bool SingleInstance::claim() {
    // With no folder of the user's alone to hold it, the app runs unguarded rather than take a
    // lock someone else could hold.
    if (unguarded_) return true;
    QDir().mkpath(QFileInfo(lock_.fileName()).absolutePath());
    return lock_.tryLock(0);
}

void SingleInstance::listen() {
    if (unguarded_) return;
    // Whatever holds the name was left by an app that died: the lock is ours.
    QLocalServer::removeServer(socket_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(socket_);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* later = server_.nextPendingConnection()) {
            later->disconnectFromServer();
            later->deleteLater();
            emit cameForward();
        }
    });
}

void SingleInstance::release() {
    server_.close();
    lock_.unlock();
}

// Plain POSIX, before any application object: a connection is the whole request.
bool SingleInstance::askToComeForward() const {
    if (unguarded_) return false;
    const QByteArray path = QFile::encodeName(socket_);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path)) return false;
    std::memcpy(address.sun_path, path.constData(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool answered =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answered;
}

}  // namespace morlune::tray_app
