#pragma once

#include <QObject>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

#include "core/Installer.h"

namespace morlune {

// Runs the installs and uninstalls of an installer on a thread of their own, one at a time,
// and tells of each on the thread the runner belongs to: every step's start, a wait for
// another installer, then the end, always in the order they happened. The run's thread touches
// nothing but the installer; everything it tells is posted to the runner.
class InstallRunner : public QObject {
    Q_OBJECT

  public:
    // Answers the installer's question whether to keep waiting for another installer, from
    // now until it goes.
    explicit InstallRunner(Installer& installer);
    // Waits for a run that is going on, so that no step is left half done; one that still
    // waits for another installer gives up instead.
    ~InstallRunner() override;

    // Each starts a run; the last one has told its end. The installer is not used meanwhile.
    void install();
    void uninstall();

  signals:
    // Just before `step` runs.
    void stepStarted(InstallStep step);
    // Once a run finds another installer at work and waits for it.
    void waiting();
    void installEnded(const InstallReport& report);
    void uninstallEnded(const Uninstalled& uninstalled);

  private:
    // Runs `work` on a thread of its own, once the last run's thread has wound down.
    void start(std::function<void()> work);
    // Runs `tell` on the runner's thread after what was posted before it.
    void post(std::function<void()> tell);
    Installer::Progress progress();

    Installer& installer_;
    std::unique_ptr<QThread> thread_;
    // Set on the run's thread once it has told that it waits, so that it tells it once.
    std::atomic<bool> waitTold_ = false;
    // Set as the runner goes away: a run that still waits for another installer gives up.
    std::atomic<bool> giveUpWaiting_ = false;
};

}  // namespace morlune
