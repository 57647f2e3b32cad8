#include "steps/app/AppStep.h"

#include "steps/app/Accessibility.h"
#include "steps/app/CommandOnPath.h"
#include "steps/app/DesktopEntry.h"
#include "steps/app/LegacyRetirement.h"
#include "steps/app/QuitRunningApp.h"
#include "domain/Bundle.h"
#include "domain/SameContent.h"
#include "domain/StagedReplacement.h"
#include "texts/Catalogue.h"

namespace morlune {

namespace {

// The attribute a download marks files with, kept where it is stored on Linux: as a user
// attribute, which a copy carries along.
constexpr const char* quarantineAttribute = "user.com.apple.quarantine";

StepResult appResult(bool ok, Text detail) {
    return {.step = InstallStep::app, .ok = ok, .detail = std::move(detail)};
}

}  // namespace

std::vector<fs::path> AppStep::expectedCreations() const {
    std::vector<fs::path> folders = desktopEntryCreations(context_);
    folders.push_back(commandOnPath(context_.paths).parent_path());
    return folders;
}

std::vector<fs::path> AppStep::configFiles(const InstallPaths&) {
    return {};
}

std::vector<fs::path> AppStep::placesReached(System& system, const InstallPaths& paths) {
    // The icon theme too, on the way to the size folders that an install may yet make.
    std::vector<fs::path> places{paths.applications, iconTheme(paths)};
    const auto written = leftoverFolders(system, paths);
    places.insert(places.end(), written.begin(), written.end());
    return places;
}

std::vector<fs::path> AppStep::leftoverFolders(System& system, const InstallPaths& paths) {
    std::vector<fs::path> folders = desktopEntryFolders(system, paths);
    folders.push_back(commandOnPath(paths).parent_path());
    return folders;
}

AppState AppStep::inspect() const {
    System& system = context_.system;
    const auto carried = context_.payloadApp();
    AppState state{.where = context_.paths.installedApp()};
    state.installed = system.exists(state.where / "Contents" / "Info.plist");
    state.version = bundleVersion(system, state.where);
    if (carried) state.carried = bundleVersion(system, *carried);
    state.current = state.installed && carried && sameTree(system, *carried, state.where);
    state.desktop = inspectDesktopEntry(context_);
    return state;
}

StepResult AppStep::install() {
    const InstallPaths& paths = context_.paths;
    System& system = context_.system;
    const auto carried = context_.payloadApp();
    if (!carried) return appResult(false, texts::app::brokenPackage());
    const fs::path destination = paths.installedApp();
    // The new copy is made beside the old one and swapped in, so that a copy that fails half way
    // leaves the installed app as it was.
    StagedReplacement replacement(system, destination);
    // Before anything looks at the installed app, so that an app a killed run left aside goes
    // back first.
    replacement.clearLeftovers();
    // An installed copy that is the carried one item for item stays, and so does its running
    // app: a reinstall then changes nothing.
    const bool current = system.exists(destination) && sameTree(system, *carried, destination);

    if (!paths.isSandboxed && !current) quitRunningApp(system);
    retireLegacyInstall(context_);
    // Reads the signature of the copy that is still installed, so it comes before the swap.
    if (!current) resetAccessibilityIfSignatureChanged(context_, *carried);

    if (!current) {
        const Status placed = replacement.swapIn([&](const fs::path& staged) {
            Status copied = system.copy(*carried, staged);
            if (copied.ok()) stripQuarantine(staged);
            return copied;
        });
        if (!placed.ok()) return appResult(false, texts::app::copyFailed(placed.description()));
    }
    installDesktopEntry(context_);
    installCommand(context_);
    Text detail = texts::app::installedTo(destination.string(), context_.dryRun);
    // The old copy does no harm under its hidden name, but it takes room: say where it lies.
    if (const Status dropped = replacement.dropOld(); !dropped.ok())
        detail += texts::app::oldCopyLeft(dropped.description());
    return appResult(true, detail);
}

Uninstalled AppStep::uninstall() {
    const std::vector<fs::path> bundles{context_.paths.installedApp(), context_.paths.legacyApp()};
    if (!context_.paths.isSandboxed) {
        quitRunningApp(context_.system);
        resetAppAccessibility(context_, bundles);
    }
    Removal app;
    // The menu entry, icon or autostart entry of ours that stays shows the app as still there.
    // They go first: telling our icons from the user's needs the icons the app carries.
    app.add(removeDesktopEntry(context_));
    app.add(removeCommand(context_));
    const fs::path& applications = context_.paths.applications;
    for (const auto& bundle : bundles) app.add(context_.removeIfPresent(bundle, applications));
    // What a killed install left beside the app is a copy of it too.
    const fs::path installed = context_.paths.installedApp();
    for (const auto& leftover :
         {StagedReplacement::stagedFor(installed), StagedReplacement::retiredFor(installed)})
        app.add(context_.removeIfPresent(leftover, applications));
    Uninstalled uninstalled;
    uninstalled.record(texts::uninstall::appItem(), app);
    return uninstalled;
}

void AppStep::stripQuarantine(const fs::path& at) {
    std::vector<fs::path> items{at};
    const auto below = context_.system.walk(at);
    items.insert(items.end(), below.begin(), below.end());
    for (const auto& item : items) context_.system.removeAttribute(item, quarantineAttribute);
}

}  // namespace morlune
