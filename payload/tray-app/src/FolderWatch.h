#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <vector>

#include "FolderChanges.h"

namespace morlune::tray_app {

// Follows a folder as it changes, without polling: the files in it, and the folder itself as it
// or one of its two nearest ancestors is created, removed or renamed (where one of them is
// missing, the nearest existing ancestor is followed for it to appear). Every ancestor is watched
// before the folder below it, so nothing that happens between looking and watching is missed.
// A burst of changes is told once, at most `settle` after its first change, so a busy folder is
// read a few times a second at most.
class FolderWatch : public QObject {
    Q_OBJECT

  public:
    explicit FolderWatch(std::filesystem::path folder, int settleMilliseconds = 250,
                         QObject* parent = nullptr);
    ~FolderWatch() override;

  signals:
    void changed(const morlune::tray_app::FolderChanges& changes);

  private:
    void arm();
    void readEvents();

    std::filesystem::path folder_;
    int fd_;
    // The folder, then its ancestors upwards; the watch of each, -1 while it is missing.
    std::vector<std::filesystem::path> levels_;
    std::vector<int> watches_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer settle_;
    FolderChanges pending_;
};

}  // namespace morlune::tray_app
