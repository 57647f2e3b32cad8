#include "RuntimeFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <cerrno>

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

QString runtimeFolder() {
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
