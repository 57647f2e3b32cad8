#include "core/InstallerCore.h"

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
    std::vector<StepResult> results;
    progress(InstallStep::app);
    results.push_back(app_.install());
    progress(InstallStep::hooks);
    results.push_back(hooks_.install());
    progress(InstallStep::extensions);
    results.push_back(extensions_.install());
    return results;
}

std::vector<std::string> InstallerCore::uninstall() {
    std::vector<std::string> found;
    for (auto removed : {app_.uninstall(), hooks_.uninstall(), extensions_.uninstall()})
        found.insert(found.end(), removed.begin(), removed.end());
    return found;
}

bool InstallerCore::isAlreadyInstalled() {
    return system_.exists(paths.installedApp());
}

}  // namespace morlune
