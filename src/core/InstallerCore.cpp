#include "core/InstallerCore.h"

#include "core/InstallLock.h"
#include "engine/Lang.h"

namespace morlune {

InstallerCore::InstallerCore(System& system)
    : InstallerCore(InstallPaths::resolve(system), system) {}

InstallerCore::InstallerCore(InstallPaths paths, System& system)
    : paths(std::move(paths)),
      system_(system),
      app_({this->paths, system}),
      hooks_({this->paths, system}),
      extensions_({this->paths, system}) {}

std::vector<StepResult> InstallerCore::install(const std::function<void(InstallStep)>& progress) {
    // The install fills the home folder anyway; the lock needs it first.
    (void)system_.makeFolder(paths.home);
    const auto lock = waitForInstallLock(system_, lockFile(), longestLockWait, keepWaiting_);
    if (!lock.ok() && !lock.status().isNotFound()) {
        std::vector<StepResult> results;
        for (InstallStep step : {InstallStep::app, InstallStep::hooks, InstallStep::extensions})
            results.push_back({.step = step, .ok = false, .detail = notLocked(lock.status())});
        return results;
    }
    removeLeftovers(system_.now());
    std::vector<StepResult> results;
    progress(InstallStep::app);
    results.push_back(app_.install());
    progress(InstallStep::hooks);
    results.push_back(hooks_.install());
    progress(InstallStep::extensions);
    results.push_back(extensions_.install());
    return results;
}

Uninstalled InstallerCore::uninstall(const std::function<void(InstallStep)>& progress) {
    // Without a home folder there is no lock to take, and nothing in it to take away.
    const auto lock = waitForInstallLock(system_, lockFile(), longestLockWait, keepWaiting_);
    if (!lock.ok() && !lock.status().isNotFound()) {
        return {.removed = {},
                .failed = {notLocked(lock.status())},
                .left = {std::begin(allInstallSteps), std::end(allInstallSteps)}};
    }
    removeLeftovers(system_.now());
    const auto announce = [&progress](InstallStep step) {
        if (progress) progress(step);
    };
    Uninstalled uninstalled;
    announce(InstallStep::app);
    uninstalled.append(InstallStep::app, app_.uninstall());
    announce(InstallStep::hooks);
    uninstalled.append(InstallStep::hooks, hooks_.uninstall());
    announce(InstallStep::extensions);
    uninstalled.append(InstallStep::extensions, extensions_.uninstall());
    return uninstalled;
}

fs::path InstallerCore::lockFile() const {
    return paths.home / ".morlune-installer.lock";
}

std::string InstallerCore::notLocked(const Status& failure) {
    if (failure.osError() == ECANCELED)
        return L("已停止等待另一个安装程序", "Stopped waiting for another installer");
    if (failure.osError() == EWOULDBLOCK)
        return L("另一个安装程序仍在运行，等了 60 秒后放弃；请等它结束后再试",
                 "Another installer is still running — gave up after waiting 60 s; try again "
                 "once it has finished");
    return L("无法锁定安装：", "Could not take the installer's lock: ") + failure.description();
}

void InstallerCore::removeLeftovers(std::chrono::system_clock::time_point lockedAt) {
    std::vector<fs::path> folders{paths.claudeDir(), paths.hooksDir(), paths.codexDir(),
                                  paths.codexHooks()};
    for (const auto& editor : editors())
        folders.push_back(paths.home / editor.folder / "extensions");
    for (const auto& folder : folders) system_.removeLeftoverTemporaries(folder, lockedAt);
}

bool InstallerCore::isAlreadyInstalled() {
    return system_.exists(paths.installedApp());
}

}  // namespace morlune
