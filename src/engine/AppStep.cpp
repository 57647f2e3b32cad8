#include "engine/AppStep.h"

#include "engine/Accessibility.h"
#include "engine/DesktopEntry.h"
#include "engine/Lang.h"
#include "engine/LegacyRetirement.h"
#include "engine/QuitRunningApp.h"

namespace morlune {

namespace {

StepResult appResult(bool ok, std::string detail) {
    return {.step = InstallStep::app, .ok = ok, .detail = std::move(detail)};
}

StepResult copyFailure(const Status& failure) {
    return appResult(false, L("拷贝失败：", "Copy failed: ") + failure.description());
}

}  // namespace

StepResult AppStep::install() {
    const InstallPaths& paths = context_.paths;
    System& system = context_.system;
    const auto carried = context_.payloadApp();
    if (!carried)
        return appResult(false, L("安装包损坏：找不到内嵌的 Morlune.app",
                                  "Broken package: bundled Morlune.app is missing"));
    const fs::path destination = paths.installedApp();

    if (!paths.isSandboxed) quitRunningApp(system);
    retireLegacyInstall(context_);
    // Reads the signature of the copy that is still installed, so it comes before the swap.
    resetAccessibilityIfSignatureChanged(context_, *carried);

    // The new copy is made beside the old one and swapped in, so that a copy that fails half way
    // leaves the installed app as it was.
    const fs::path staged = destination.parent_path() / ".Morlune.app.installing";
    const fs::path retired = destination.parent_path() / ".Morlune.app.replaced";
    for (const auto& leftover : {staged, retired})
        if (system.exists(leftover)) (void)system.remove(leftover);

    if (Status copied = system.copy(*carried, staged); !copied.ok()) return copyFailure(copied);
    const bool replacing = system.exists(destination);
    if (replacing) {
        if (Status moved = system.move(destination, retired); !moved.ok()) {
            (void)system.remove(staged);
            return copyFailure(moved);
        }
    }
    if (Status placed = system.move(staged, destination); !placed.ok()) {
        if (replacing) (void)system.move(retired, destination);
        (void)system.remove(staged);
        return copyFailure(placed);
    }
    stripQuarantine(destination);
    installDesktopEntry(context_);
    if (replacing) {
        if (Status removed = system.remove(retired); !removed.ok()) return copyFailure(removed);
    }
    return appResult(true, L("已安装到 ", "Installed to ") + destination.string());
}

std::vector<std::string> AppStep::uninstall() {
    const std::vector<fs::path> bundles{context_.paths.installedApp(), context_.paths.legacyApp()};
    if (!context_.paths.isSandboxed) {
        quitRunningApp(context_.system);
        resetAppAccessibility(context_.system, bundles);
    }
    bool found = false;
    for (const auto& bundle : bundles) found |= context_.removeIfPresent(bundle);
    found |= removeDesktopEntry(context_);
    if (!found) return {};
    return {"App"};
}

void AppStep::stripQuarantine(const fs::path& at) {
    std::vector<fs::path> items{at};
    const auto below = context_.system.walk(at);
    items.insert(items.end(), below.begin(), below.end());
    for (const auto& item : items) context_.system.clearQuarantine(item);
}

}  // namespace morlune
