/*
 * Directory notifications start a one-shot timer, and its timeout first re-aims the watch, then
 * emits changed().
 */
#include "FolderWatch.h"

namespace morlune::radar {

namespace fs = std::filesystem;

FolderWatch::FolderWatch(fs::path folder, int settleMilliseconds, QObject* parent)
    : QObject(parent), folder_(std::move(folder)) {
    settle_.setSingleShot(true);
    settle_.setInterval(settleMilliseconds);
    // Not restarted by later changes: a folder that never goes quiet is still read.
    const auto noticed = [this] {
        if (!settle_.isActive()) settle_.start();
    };
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, noticed);
    connect(&settle_, &QTimer::timeout, this, [this] {
        // Comes before the signal, so that a file arriving after a listener's read of the folder
        // still raises a notification.
        watch();
        emit changed();
    });
    watch();
}

void FolderWatch::watch() {
    fs::path watched = folder_;
    std::error_code error;
    // With only /a present, /a/b/c climbs to /a; the root has no relative path, which ends the
    // loop.
    while (!fs::is_directory(watched, error) && watched.has_relative_path())
        watched = watched.parent_path();
    const QString path = QString::fromStdString(watched.string());
    if (watcher_.directories() == QStringList{path}) return;
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
    watcher_.addPath(path);
}

}  // namespace morlune::radar
