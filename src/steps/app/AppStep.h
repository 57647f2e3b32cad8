#pragma once

#include <optional>
#include <string>

#include "steps/app/DesktopEntry.h"
#include "domain/StepContext.h"
#include "domain/StepResult.h"
#include "domain/Uninstalled.h"

namespace morlune {

// How the app stands in the applications folder and the desktop, found by reading only.
struct AppState {
    fs::path where;
    bool installed = false;                // a bundle is at `where`
    std::optional<std::string> version{};  // the installed one's
    std::optional<std::string> carried{};  // the installer's own copy's
    bool current = false;                  // the installed copy is the carried one, item for item
    DesktopEntryState desktop{};
};

// The `app` step: puts the app the installer carries into the applications folder, and takes
// it out again.
class AppStep {
  public:
    explicit AppStep(StepContext context) : context_(std::move(context)) {}

    // Quits a running copy (outside a sandbox), retires the predecessor, clears a stale
    // Accessibility grant, swaps in a new copy without its quarantine attribute and puts it into
    // the desktop's application menu. The installed app is whole at every moment, the old one or
    // the new one.
    StepResult install();
    // Quits the app and clears its grants (outside a sandbox), then removes it, the
    // predecessor's app and the app's desktop entries. Names "App" when any was there.
    Uninstalled uninstall();
    // The folders an install makes where they are missing (the menu's, the icons').
    std::vector<fs::path> expectedCreations() const;
    // The user's config files an install rewrites: none.
    static std::vector<fs::path> configFiles(const InstallPaths& paths);
    // Every folder a run over `paths` writes into or deletes from, whether or not it is there.
    static std::vector<fs::path> placesReached(System& system, const InstallPaths& paths);
    // The folders where a run killed mid-write may have left its temporary files.
    static std::vector<fs::path> leftoverFolders(System& system, const InstallPaths& paths);
    // The installed app against the carried one, and its place in the desktop; changes nothing.
    AppState inspect() const;

  private:
    void stripQuarantine(const fs::path& at);

    StepContext context_;
};

}  // namespace morlune
