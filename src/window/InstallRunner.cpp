#include "window/InstallRunner.h"

namespace morlune {

InstallRunner::InstallRunner(Installer& installer) : installer_(installer) {
    installer_.setKeepWaiting([this] {
        if (!waitTold_.exchange(true)) post([this] { emit waiting(); });
        return !giveUpWaiting_;
    });
}

InstallRunner::~InstallRunner() {
    giveUpWaiting_ = true;
    if (thread_) thread_->wait();
    installer_.setKeepWaiting({});
}

void InstallRunner::install() {
    start([this] {
        auto report = installer_.install(progress());
        post([this, report = std::move(report)] { emit installEnded(report); });
    });
}

void InstallRunner::uninstall() {
    start([this] {
        auto uninstalled = installer_.uninstall(progress());
        post([this, uninstalled = std::move(uninstalled)] { emit uninstallEnded(uninstalled); });
    });
}

Installer::Progress InstallRunner::progress() {
    return [this](InstallStep step) { post([this, step] { emit stepStarted(step); }); };
}

void InstallRunner::start(std::function<void()> work) {
    // The last run has told its end, the last thing its thread did with the installer; the
    // thread may still be winding down.
    if (thread_) thread_->wait();
    waitTold_ = false;
    thread_.reset(QThread::create(std::move(work)));
    thread_->start();
}

void InstallRunner::post(std::function<void()> tell) {
    // Posted events to one object are delivered in the order they were posted, so the steps'
    // starts always come before the end, in step order.
    QMetaObject::invokeMethod(this, std::move(tell), Qt::QueuedConnection);
}

}  // namespace morlune
