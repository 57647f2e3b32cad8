#include "core/InstallerCore.h"

#include <algorithm>

#include "steps/app/QuitRunningApp.h"
#include "core/InstallLock.h"
#include "domain/Bundle.h"
#include "domain/InstallRecord.h"
#include "domain/OriginalConfigs.h"
#include "texts/Catalogue.h"
#include "steps/hooks/ConfigDocument.h"
#include "steps/hooks/HookTable.h"

namespace morlune {

namespace {

// The steps' answers to one question, in step order.
std::vector<fs::path> joined(std::initializer_list<std::vector<fs::path>> answers) {
    std::vector<fs::path> all;
    for (const auto& answer : answers) all.insert(all.end(), answer.begin(), answer.end());
    return all;
}

}  // namespace

InstallerCore::InstallerCore(System& system, bool dryRun)
    : InstallerCore(InstallPaths::resolve(system), system, dryRun) {}

InstallerCore::InstallerCore(InstallPaths paths, System& system, bool dryRun)
    : paths(std::move(paths)),
      system_(system),
      log_(system, this->paths.ownTrees()),
      app_({this->paths, log_, dryRun}),
      hooks_({this->paths, log_, dryRun}),
      extensions_({this->paths, log_, dryRun}) {}

Changes InstallerCore::withoutStepChanges(Changes bookkeeping) const {
    // A file a step changed is told once, with the step, even when the run's bookkeeping
    // touched it again (an original given back after the unwiring).
    for (const Changes& step : lastChanges_.steps)
        std::erase_if(bookkeeping.paths, [&step](const fs::path& path) {
            return std::find(step.paths.begin(), step.paths.end(), path) != step.paths.end();
        });
    return bookkeeping;
}

bool InstallerCore::RunChanges::any() const {
    return bookkeeping.any() ||
           std::any_of(steps.begin(), steps.end(), [](const Changes& c) { return c.any(); });
}

InstallReport InstallerCore::install(const Progress& progress) {
    lastChanges_ = {};
    // The install fills the home folder anyway; the lock needs it first.
    (void)system_.makeFolder(paths.home);
    const auto lock = waitForInstallLock(system_, lockFile(paths), longestLockWait, keepWaiting_);
    if (!lock.ok() && !lock.status().isNotFound()) {
        InstallReport notRun;
        notRun.notRun = notLocked(lock.status());
        return notRun;
    }
    log_.clear();
    const auto recorded = InstallRecord::load(system_, paths);
    removeLeftovers(system_.now(), recorded);
    InstallRecord ahead = recorded.value_or(InstallRecord{});
    Changes bookkeeping;
    log_.setBeforeCreating([this, &ahead, &bookkeeping](const std::vector<fs::path>& created) {
        recordAhead(created, ahead, bookkeeping);
    });
    recordWritingAhead(ahead, bookkeeping);
    const ConfigContents configsBefore = OriginalConfigs::read(system_, configFiles());
    const ConfigContents bookkeepingBefore = OriginalConfigs::read(system_, bookkeepingFiles());
    OriginalConfigs originals = OriginalConfigs::load(system_, paths, configFiles());
    // A file the install made has nothing to give back: the record has it. On disk before any
    // file it keeps is rewritten: the app step, which rewrites none, flushes it at its end.
    Status keptAhead = Status::success();
    if (originals.keepAhead(configsBefore,
                            [&ahead](const fs::path& file) { return ahead.holds(file); }))
        keptAhead = originals.save(log_, paths);
    bookkeeping.add(log_.take());
    // One record, flushed, ahead of what all three steps make.
    log_.expect(expectedCreations());
    InstallReport report;
    progress(InstallStep::app);
    // Made through the log, so that a ~/Applications of the install's making goes with the
    // uninstall.
    (void)log_.makeFolder(paths.applications);
    report.app = app_.install();
    closeStep();
    progress(InstallStep::hooks);
    report.hooks = hooks_.install();
    closeStep();
    progress(InstallStep::extensions);
    report.extensions = extensions_.install();
    closeStep();
    log_.setBeforeCreating({});
    log_.setBeforeWritingIn({});
    if (const Status kept = recordCreations(); !kept.ok())
        report.hooks.detail += texts::bookkeeping::recordNotKept(kept.description());
    const ConfigContents configsAfter = OriginalConfigs::read(system_, configFiles());
    originals.noteInstall(configsBefore, configsAfter);
    // Kept neither ahead nor now, the originals would be lost to a kill or to this very run.
    if (const Status kept = originals.save(log_, paths); !kept.ok() || !keptAhead.ok())
        setAsideRewritten(configsBefore, configsAfter, report);
    bookkeeping.add(log_.take());
    // Written ahead of what the run then did not do, and put back as it was: no change.
    const ConfigContents bookkeepingAfter = OriginalConfigs::read(system_, bookkeepingFiles());
    for (const auto& file : bookkeepingFiles())
        if (bookkeepingAfter.at(file) == bookkeepingBefore.at(file))
            std::erase(bookkeeping.paths, file);
    lastChanges_.bookkeeping = withoutStepChanges(bookkeeping);
    system_.makeDurable();
    return report;
}

std::vector<fs::path> InstallerCore::expectedCreations() const {
    return joined({{paths.applications},
                   app_.expectedCreations(),
                   hooks_.expectedCreations(),
                   extensions_.expectedCreations()});
}

void InstallerCore::recordWritingAhead(InstallRecord& record, Changes& bookkeeping) {
    log_.setBeforeWritingIn([this, &record, &bookkeeping](const fs::path& folder) {
        const auto swept = alwaysSwept();
        if (std::find(swept.begin(), swept.end(), folder) != swept.end() ||
            !record.addWrittenIn(folder))
            return;
        if (record.saveAhead(system_, paths).ok())
            bookkeeping.add(
                {.paths = {InstallRecord::location(paths)}, .backups = {}, .actions = {}});
        system_.makeDurable();
    });
}

void InstallerCore::closeStep() {
    lastChanges_.steps.push_back(log_.take());
    system_.makeDurable();
}

void InstallerCore::recordAhead(const std::vector<fs::path>& created, InstallRecord& record,
                                Changes& bookkeeping) {
    // The record's own folder with it, when that is new too; the record itself is the run's own
    // and not noted.
    std::set<fs::path> noted(created.begin(), created.end());
    for (fs::path folder = InstallRecord::location(paths).parent_path();
         folder != paths.home && !system_.exists(folder); folder = folder.parent_path()) {
        noted.insert(folder);
        bookkeeping.add({.paths = {folder}, .backups = {}, .actions = {}});
    }
    if (record.holdsAll(noted)) return;
    record.add(noted);
    if (record.saveAhead(system_, paths).ok())
        bookkeeping.add({.paths = {InstallRecord::location(paths)}, .backups = {}, .actions = {}});
    system_.makeDurable();
}

Status InstallerCore::recordCreations() {
    // The record's own folder may be new as well, when no step got as far as to make it.
    if (Status made = log_.makeFolder(InstallRecord::location(paths).parent_path()); !made.ok())
        return made;
    InstallRecord record = InstallRecord::load(log_, paths).value_or(InstallRecord{});
    record.add(log_.created());
    // Without it, the uninstall can only take out what is ours by name, and leaves the folders
    // that this install made; the install itself is whole either way.
    return record.save(log_, paths);
}

void InstallerCore::setAsideRewritten(const ConfigContents& before, const ConfigContents& after,
                                      InstallReport& report) {
    const auto hooksFiles = HooksStep::configFiles(paths);
    for (const auto& [file, was] : before) {
        if (!was || after.at(file) == was) continue;
        const std::string name = file.filename().string();
        const auto backup = backUpConfig(log_, file, *was);
        // Told by the step that rewrote it.
        Text& detail = std::find(hooksFiles.begin(), hooksFiles.end(), file) != hooksFiles.end()
                           ? report.hooks.detail
                           : report.extensions.detail;
        detail += backup.ok()
                      ? texts::bookkeeping::originalSetAside(name, backup.value())
                      : texts::bookkeeping::originalNotKept(name, backup.status().description());
    }
}

void InstallerCore::setAsideUnreturned(const OriginalConfigs& originals) {
    for (const auto& [file, original] : originals.originals())
        // The next uninstall cannot give it back: a copy beside the file is all that is left.
        (void)backUpConfig(log_, file, original);
}

Uninstalled InstallerCore::uninstall(const Progress& progress) {
    lastChanges_ = {};
    // Without a home folder there is no lock to take, and nothing in it to take away.
    const auto lock = waitForInstallLock(system_, lockFile(paths), longestLockWait, keepWaiting_);
    if (!lock.ok() && !lock.status().isNotFound()) {
        Uninstalled notRun;
        notRun.notRun = notLocked(lock.status());
        return notRun;
    }
    auto record = InstallRecord::load(system_, paths);
    removeLeftovers(system_.now(), record);
    // Without a record, only the folders every run sweeps are.
    Changes writtenAhead;
    if (record) recordWritingAhead(*record, writtenAhead);
    OriginalConfigs originals = OriginalConfigs::load(system_, paths, configFiles());
    // Should the marks not reach the disk, this run still gives back what it marked; only a
    // kill on the way loses them, and then what stays is the unwired file.
    if (originals.markForRestore(OriginalConfigs::read(system_, configFiles())) &&
        originals.save(log_, paths).ok())
        system_.makeDurable();
    const Changes markedAhead = log_.take();
    const auto announce = [&progress](InstallStep step) {
        if (progress) progress(step);
    };
    Uninstalled uninstalled;
    announce(InstallStep::app);
    uninstalled.append(InstallStep::app, app_.uninstall());
    closeStep();
    announce(InstallStep::hooks);
    uninstalled.append(InstallStep::hooks, hooks_.uninstall());
    closeStep();
    announce(InstallStep::extensions);
    uninstalled.append(InstallStep::extensions, extensions_.uninstall());
    closeStep();
    originals.restore(log_, withoutEmptyGroups);
    if (!originals.save(log_, paths).ok()) setAsideUnreturned(originals);
    log_.setBeforeWritingIn({});
    // An install by a build that kept no record: the folders stay, as none is ours by name.
    if (record) {
        record->sweep(log_, paths);
        // What stays is taken out by a later uninstall, which needs the record as much.
        if (!uninstalled.failed.empty()) (void)record->save(log_, paths);
    }
    Changes bookkeeping = markedAhead;
    bookkeeping.add(writtenAhead);
    bookkeeping.add(log_.take());
    lastChanges_.bookkeeping = withoutStepChanges(bookkeeping);
    system_.makeDurable();
    return uninstalled;
}

fs::path InstallerCore::lockFile(const InstallPaths& paths) {
    return paths.home / ".morlune-installer.lock";
}

std::vector<fs::path> InstallerCore::bookkeepingFiles() const {
    return {InstallRecord::location(paths), OriginalConfigs::location(paths)};
}

std::vector<fs::path> InstallerCore::configFiles() const {
    return joined({AppStep::configFiles(paths), HooksStep::configFiles(paths),
                   ExtensionsStep::configFiles(paths)});
}

std::vector<fs::path> InstallerCore::placesReached(System& system, const InstallPaths& paths) {
    return joined({{paths.home, InstallRecord::location(paths), lockFile(paths)},
                   AppStep::placesReached(system, paths),
                   HooksStep::placesReached(system, paths),
                   ExtensionsStep::placesReached(system, paths)});
}

Text InstallerCore::notLocked(const Status& failure) {
    if (failure.osError() == ECANCELED) return texts::lock::stoppedWaiting();
    if (failure.osError() == EWOULDBLOCK) return texts::lock::gaveUpWaiting();
    if (failure.osError() == EEXIST) return texts::lock::notALockFile();
    return texts::lock::cannotLock(failure.description());
}

std::vector<fs::path> InstallerCore::alwaysSwept() {
    return joined({AppStep::leftoverFolders(system_, paths),
                   HooksStep::leftoverFolders(system_, paths),
                   ExtensionsStep::leftoverFolders(system_, paths)});
}

void InstallerCore::removeLeftovers(std::chrono::system_clock::time_point lockedAt,
                                    const std::optional<InstallRecord>& record) {
    for (const auto& folder : alwaysSwept()) system_.removeLeftoverTemporaries(folder, lockedAt);
    if (record)
        for (const auto& folder : record->writtenIn())
            system_.removeLeftoverTemporaries(folder, lockedAt);
}

InstallStatus InstallerCore::inspect() {
    return {.app = app_.inspect(),
            .agents = hooks_.inspect(),
            .editors = extensions_.inspect(),
            .record = system_.exists(InstallRecord::location(paths)),
            .originals = system_.exists(OriginalConfigs::location(paths))};
}

bool InstallerCore::quitsRunningApp() {
    return !paths.isSandboxed && isAppRunning(system_);
}

Status InstallerCore::launchApp() {
    Environment overrides;
    if (paths.isSandboxed) overrides["HOME"] = paths.home.string();
    return launchBundle(system_, paths.installedApp(), overrides);
}

}  // namespace morlune
