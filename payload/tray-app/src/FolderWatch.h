#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "FolderChanges.h"
#include "FolderEvents.h"

namespace morlune::tray_app {

// A folder followed as `FolderEvents` follows it, in Qt's event loop. A burst of changes is told
// once, at most `settle` after its first change, so a busy folder is read a few times a second
// at most.
class FolderWatch : public QObject {
    Q_OBJECT

  public:
    explicit FolderWatch(std::filesystem::path folder, int settleMilliseconds = 250,
                         QObject* parent = nullptr);

  signals:
    void changed(const morlune::tray_app::FolderChanges& changes);

  private:
    FolderEvents events_;
    // Declared after the descriptor it watches, so that it goes first.
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer settle_;
    FolderChanges pending_;
};

}  // namespace morlune::tray_app
