#include "engine/AppStep.h"

#include "engine/Accessibility.h"
#include "engine/DesktopEntry.h"
#include "engine/Lang.h"
#include "engine/LegacyRetirement.h"
#include "engine/QuitRunningApp.h"
#include "engine/SameContent.h"

namespace morlune {

namespace {

StepResult appResult(bool ok, std::string detail) {
    return {.step = InstallStep::app, .ok = ok, .detail = std::move(detail)};
}

// Where the new copy is made and where the old one waits during a swap, beside the app.
fs::path stagedCopy(const InstallPaths& paths) {
    return paths.applications / ".Morlune.app.installing";
}
fs::path retiredCopy(const InstallPaths& paths) {
    return paths.applications / ".Morlune.app.replaced";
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
    // An installed copy that is the carried one item for item stays, and so does its running
    // app: a reinstall then changes nothing.
    const bool current = system.exists(destination) && sameTree(system, *carried, destination);

    if (!paths.isSandboxed && !current) quitRunningApp(system);
    retireLegacyInstall(context_);
    // Reads the signature of the copy that is still installed, so it comes before the swap.
    if (!current) resetAccessibilityIfSignatureChanged(context_, *carried);

    // The new copy is made beside the old one and swapped in, so that a copy that fails half way
    // leaves the installed app as it was.
    const fs::path staged = stagedCopy(paths);
    const fs::path retired = retiredCopy(paths);
    // A run killed between the two renames of a swap left the old copy whole under the retired
    // name and none in place: it goes back before anything else may fail.
    if (!system.exists(destination) && system.exists(retired))
        (void)system.move(retired, destination);
    for (const auto& leftover : {staged, retired})
        if (system.exists(leftover)) (void)system.remove(leftover);

    if (!current) {
        if (Status copied = system.copy(*carried, staged); !copied.ok()) return copyFailure(copied);
        stripQuarantine(staged);
        if (Status placed = swapIn(staged, destination, retired); !placed.ok()) {
            (void)system.remove(staged);
            return copyFailure(placed);
        }
    }
    installDesktopEntry(context_);
    // The old copy now waits under one of the two names. One that cannot be removed (a read-only
    // part inside it) does no harm there and goes on the next run: the new app is in place.
    for (const auto& old : {staged, retired})
        if (system.exists(old)) (void)system.remove(old);
    return appResult(true, L("已安装到 ", "Installed to ") + destination.string());
}

Status AppStep::swapIn(const fs::path& staged, const fs::path& destination,
                       const fs::path& retired) {
    System& system = context_.system;
    if (!system.exists(destination)) return system.move(staged, destination);
    Status swapped = system.exchange(staged, destination);
    if (swapped.osError() != ENOTSUP) return swapped;
    // Without a swap in one step, there is a moment with no app in place; the retired copy
    // stays whole meanwhile, and the next run puts it back should this one be killed then.
    if (Status moved = system.move(destination, retired); !moved.ok()) return moved;
    if (Status placed = system.move(staged, destination); !placed.ok()) {
        (void)system.move(retired, destination);
        return placed;
    }
    return Status::success();
}

Uninstalled AppStep::uninstall() {
    const std::vector<fs::path> bundles{context_.paths.installedApp(), context_.paths.legacyApp()};
    if (!context_.paths.isSandboxed) {
        quitRunningApp(context_.system);
        resetAppAccessibility(context_.system, bundles);
    }
    Removal app;
    // The menu entry, icon or autostart entry of ours that stays shows the app as still there.
    // They go first: telling our icons from the user's needs the icons the app carries.
    app.add(removeDesktopEntry(context_));
    for (const auto& bundle : bundles) app.add(context_.removeIfPresent(bundle));
    // What a killed install left beside the app is a copy of it too.
    for (const auto& leftover : {stagedCopy(context_.paths), retiredCopy(context_.paths)})
        app.add(context_.removeIfPresent(leftover));
    Uninstalled uninstalled;
    uninstalled.record("App", app);
    return uninstalled;
}

void AppStep::stripQuarantine(const fs::path& at) {
    std::vector<fs::path> items{at};
    const auto below = context_.system.walk(at);
    items.insert(items.end(), below.begin(), below.end());
    for (const auto& item : items) context_.system.clearQuarantine(item);
}

}  // namespace morlune
