/*
 * Runs reads of the folder on a worker thread and hands the results back to this object's thread
 * as queued signals. After construction `folder_` is touched only by calls queued to `worker_`, so
 * reads never overlap and need no lock.
 */
#include "FolderReader.h"

namespace morlune::tray_app {

namespace {

// Small enough that the first sessions show at once, large enough to cost little per batch.
constexpr size_t batchSize = 256;

}  // namespace

FolderReader::FolderReader(std::filesystem::path folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)) {
    worker_.moveToThread(&thread_);
    thread_.start();
}

FolderReader::~FolderReader() {
    // Set before `wait`, so that a read under way is told to stop at its next batch.
    stopping_ = true;
    thread_.quit();
    thread_.wait();
}

void FolderReader::read(const FolderChanges& changes) {
    QMetaObject::invokeMethod(&worker_, [this, changes] {
        if (stopping_) return;
        folder_.read(
            changes,
            [this](std::vector<RecordUpdate> updates) {
                if (stopping_) return false;
                QMetaObject::invokeMethod(
                    this, [this, updates = std::move(updates)] { emit updated(updates); },
                    Qt::QueuedConnection);
                return true;
            },
            batchSize);
        QMetaObject::invokeMethod(
            this, [this] { emit finished(); }, Qt::QueuedConnection);
    });
}

}  // namespace morlune::tray_app
