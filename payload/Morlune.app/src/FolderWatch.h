#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <filesystem>

namespace morlune::radar {

// Tells when the contents of a folder may have changed: a file was created, removed or renamed
// into it, or the folder itself came or went. A burst of changes is told once, at most `settle`
// after its first change, so a busy folder is read a few times a second at most. While the
// folder does not exist, its nearest existing ancestor is watched for it to appear.
class FolderWatch : public QObject {
    Q_OBJECT

  public:
    explicit FolderWatch(std::filesystem::path folder, int settleMilliseconds = 250,
                         QObject* parent = nullptr);

  signals:
    void changed();

  private:
    void watch();

    std::filesystem::path folder_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
};

}  // namespace morlune::radar
