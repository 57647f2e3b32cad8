#include "SingleInstance.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <cerrno>
#include <cstring>

namespace morlune::tray_app {

namespace {

// Whether `path` is a folder of the user's alone, judged on the folder opened (never through a
// link at its name): the user's own, and nobody else may write into it. `exactly0700` asks for
// the mode XDG gives the runtime folder; otherwise a folder of the user's that nobody else could
// write into anyway is made 0700.
bool isPrivateFolder(const QByteArray& path, bool exactly0700) {
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool isPrivate = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
    const mode_t mode = info.st_mode & 07777;
    if (isPrivate && exactly0700)
        isPrivate = mode == 0700;
    else if (isPrivate && mode != 0700)
        isPrivate = (mode & (S_IWGRP | S_IWOTH)) == 0 && ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return isPrivate;
}

// `path` made where missing, readable by the user only, and then judged as above: one that
// someone else made first is not taken.
bool privateFolderAt(const QByteArray& path, bool exactly0700) {
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return false;
    return isPrivateFolder(path, exactly0700);
}

}  // namespace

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

QString SingleInstance::runtimeFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && privateFolderAt(runtime, true))
        return QFile::decodeName(runtime);
    // Without one, a folder of the user's in the temporary folder; where another user holds
    // that name, one in the home. Never one that someone else can write into: they could take
    // the lock, or remove it.
    const QString temporary = QDir::temp().filePath(QString("morlune-%1").arg(::geteuid()));
    if (privateFolderAt(QFile::encodeName(temporary), false)) return temporary;
    const QString inHome = QDir::home().filePath(".morlune-runtime");
    return privateFolderAt(QFile::encodeName(inHome), false) ? inHome : QString();
}

}  // namespace morlune::tray_app
