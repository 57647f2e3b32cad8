#pragma once

#include <QObject>
#include <QThread>
#include <atomic>
#include <filesystem>
#include <vector>

#include "FolderChanges.h"
#include "SessionFolder.h"

namespace morlune::tray_app {

// Reads the state folder on a thread of its own, so that a big folder never holds up the app:
// what it reads comes back in batches as it goes, a first batch early.
class FolderReader : public QObject {
    Q_OBJECT

  public:
    explicit FolderReader(std::filesystem::path folder, QObject* parent = nullptr);
    // Gives up a read under way at its next batch.
    ~FolderReader() override;

    // Reads what changed; requests are served in order.
    void read(const FolderChanges& changes);

  signals:
    void updated(const std::vector<morlune::tray_app::RecordUpdate>& updates);
    // A read asked for is done.
    void finished();

  private:
    SessionFolder folder_;
    QThread thread_;
    QObject worker_;
    std::atomic<bool> stopping_{false};
};

}  // namespace morlune::tray_app
