#include "window/BundleIcon.h"

#include "domain/Bundle.h"

namespace morlune {

QIcon bundleIcon(System& system) {
    const auto resources = system.resourcesFolder();
    if (!resources) return {};
    // The resources folder is the installer bundle's Contents/Resources.
    const auto name = bundleIconFile(system, resources->parent_path().parent_path());
    // A name of a folder or outside the resources folder names no icon.
    if (!name || name->empty() || name->find('/') != std::string::npos) return {};
    const fs::path file = *resources / *name;
    if (!system.exists(file)) return {};
    return QIcon(QString::fromStdString(file.string()));
}

}  // namespace morlune
