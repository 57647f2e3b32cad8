/*
 * Turns the folder's events into one `changed` signal a burst: the notifier gathers them into
 * `pending_`, and the single-shot timer hands them out.
 */
#include "FolderWatch.h"

#include <utility>

namespace morlune::tray_app {

FolderWatch::FolderWatch(std::filesystem::path folder, int settleMilliseconds, QObject* parent)
    : QObject(parent), events_(std::move(folder)) {
    settle_.setSingleShot(true);
    settle_.setInterval(settleMilliseconds);
    connect(&settle_, &QTimer::timeout, this, [this] {
        FolderChanges changes;
        std::swap(changes, pending_);
        emit changed(changes);
    });
    if (events_.descriptor() < 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(events_.descriptor(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        events_.readInto(pending_);
        // A running timer is not started again, or steady changes would put the signal off
        // forever.
        if (!pending_.empty() && !settle_.isActive()) settle_.start();
    });
}

}  // namespace morlune::tray_app
