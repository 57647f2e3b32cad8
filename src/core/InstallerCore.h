#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "steps/app/AppStep.h"
#include "core/InstallLock.h"
#include "core/InstallReport.h"
#include "core/InstallStatus.h"
#include "core/Installer.h"
#include "steps/extensions/ExtensionsStep.h"
#include "domain/ChangeLog.h"
#include "domain/InstallPaths.h"
#include "domain/InstallRecord.h"
#include "domain/OriginalConfigs.h"
#include "domain/StepResult.h"
#include "platform/System.h"
#include "steps/hooks/HooksStep.h"

namespace morlune {

// The install engine's one entry object: it runs the three install steps in order, and the
// uninstall, over the locations it was built with. It reaches the machine only through its
// System. Used from one thread at a time.
class InstallerCore : public Installer {
  public:
    // Over the locations InstallPaths::resolve picks. A `dryRun` is a dry run's: the steps
    // tell what they would do.
    explicit InstallerCore(System& system, bool dryRun = false);
    InstallerCore(InstallPaths paths, System& system, bool dryRun = false);
    InstallerCore(const InstallerCore&) = delete;
    InstallerCore& operator=(const InstallerCore&) = delete;

    const InstallPaths paths;

    // Runs app, hooks and extensions in this order, calling `progress` just before each one on
    // the calling thread. Always the three results; no step stops the next.
    // Waits while another installer works on the same home; when it does for longer than
    // `longestLockWait`, runs no step and says why in `notRun`.
    // Keeps a record of what it created in the home folder that was not there before.
    InstallReport install(const Progress& progress) override;
    // Removes everything an install put on the machine, best effort, calling `progress` just
    // before each step's part; names what it removed, and what it found but could not remove,
    // in step order. Both empty when nothing was installed. Of the folders and config files an
    // install created, those left holding nothing go too; nothing the user had before the
    // install is removed. Waits for another installer as `install` does; when it gives up,
    // touches nothing and says why in `notRun`.
    Uninstalled uninstall(const Progress& progress = {}) override;
    // Asked, on the running thread, before each pause of a run's wait for another installer.
    void setKeepWaiting(KeepWaiting keepWaiting) override { keepWaiting_ = std::move(keepWaiting); }
    bool isSandboxed() const override { return paths.isSandboxed; }
    InstallStatus inspect() override;
    bool quitsRunningApp() override;
    Status launchApp() override;
    // Every folder a run over `paths` writes into or deletes from, and the files of the user's
    // that it rewrites, whether or not they are there yet: the home, the run's own files, and
    // what each step reaches.
    static std::vector<fs::path> placesReached(System& system, const InstallPaths& paths);

    // What the last install or uninstall changed: per step, in step order, and the run's own
    // bookkeeping besides (the install record, the empty folders it sweeps). Empty before a run
    // and after one that could not take the lock.
    struct RunChanges {
        std::vector<Changes> steps;
        Changes bookkeeping;

        bool any() const;
    };
    const RunChanges& lastChanges() const { return lastChanges_; }

  private:
    // Where the lock lies: in the home folder, which the uninstall never removes.
    static fs::path lockFile(const InstallPaths& paths);
    // Why the run could not start, for the user: the wait ran out, or the lock failed.
    static Text notLocked(const Status& failure);
    // The folders every run sweeps of what a run killed mid-write left: where the steps write
    // when no link leads elsewhere.
    std::vector<fs::path> alwaysSwept();
    // Removes what a run killed mid-write left in those folders and in the ones `record` names.
    void removeLeftovers(std::chrono::system_clock::time_point lockedAt,
                         const std::optional<InstallRecord>& record);
    // Has the log name, in `record` written ahead, each folder outside alwaysSwept() that a
    // writer is about to put a temporary file in; the writes are told in `bookkeeping`.
    void recordWritingAhead(InstallRecord& record, Changes& bookkeeping);
    // Adds what the steps are about to create to `record` and writes it, before anything is
    // created; the writes are told in `bookkeeping`.
    void recordAhead(const std::vector<fs::path>& created, InstallRecord& record,
                     Changes& bookkeeping);
    // What the three steps make where it is missing, the applications folder first.
    std::vector<fs::path> expectedCreations() const;
    // Notes what the step that just ran changed, and flushes the folders it renamed into.
    void closeStep();
    // Adds what this install created to the record of earlier ones.
    Status recordCreations();
    // When the originals could not be kept: copies aside, under a dated name, the original of
    // each config file the install rewrote, and says so in the detail of the step that did.
    void setAsideRewritten(const ConfigContents& before, const ConfigContents& after,
                           InstallReport& report);
    // When the originals an uninstall could not give back cannot be kept for the next one:
    // copies each aside under a dated name beside its file.
    void setAsideUnreturned(const OriginalConfigs& originals);
    // The files of the installer's own that a run keeps beside the user's: the record and the
    // originals.
    std::vector<fs::path> bookkeepingFiles() const;
    // The user's config files that the steps rewrite.
    std::vector<fs::path> configFiles() const;
    // `bookkeeping` without the paths the steps of the last run already tell of.
    Changes withoutStepChanges(Changes bookkeeping) const;

    System& system_;
    // The steps reach the machine through it, so that what they create is known.
    ChangeLog log_;
    AppStep app_;
    HooksStep hooks_;
    ExtensionsStep extensions_;
    KeepWaiting keepWaiting_;
    RunChanges lastChanges_;
};

}  // namespace morlune
