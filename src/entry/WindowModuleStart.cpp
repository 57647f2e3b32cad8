/*
 * Picks the platform Qt will draw on, then loads the window module and hands control to it. The
 * order is fixed: QT_QPA_PLATFORM has to be in the process environment before the module brings Qt
 * up. A missing display, bundle, module or entry point ends in one line of error and status 2
 * instead.
 */
#include "entry/WindowModuleStart.h"

#include <dlfcn.h>
#include <stdlib.h>

#include "core/InstallerCore.h"
#include "texts/Catalogue.h"
#include "window/WindowModule.h"

namespace morlune {

namespace {

constexpr int cannotShowWindow = 2;

// Empty counts as not set, so WAYLAND_DISPLAY="" falls through to DISPLAY.
bool isSet(const Environment& environment, const std::string& name) {
    const auto found = environment.find(name);
    return found != environment.end() && !found->second.empty();
}

}  // namespace

Display displayFor(RunMode mode, const Environment& environment) {
    if (isSet(environment, "QT_QPA_PLATFORM")) return Display::chosen;
    if (isSet(environment, "WAYLAND_DISPLAY")) return Display::wayland;
    if (isSet(environment, "DISPLAY")) return Display::x11;
    return mode == RunMode::layoutReport ? Display::offscreen : Display::missing;
}

int startWindowModule(RunMode mode, System& system, Language language, int argc, char** argv,
                    std::ostream& err) {
    switch (displayFor(mode, system.environment())) {
        case Display::missing:
            // Qt would abort with a core dump here.
            err << texts::run::noDisplay().in(language) << "\n";
            return cannotShowWindow;
        case Display::offscreen:
            // The last argument overwrites: QT_QPA_PLATFORM may exist but be empty, which
            // displayFor treats as no choice, and an empty value must not win here.
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            break;
        case Display::wayland:
            // X11, where the session serves it too, when Qt's Wayland support is not installed.
            setenv("QT_QPA_PLATFORM", "wayland;xcb", 1);
            break;
        case Display::x11:
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            break;
        case Display::chosen:
            break;
    }

    const auto resources = system.resourcesFolder();
    void* module = nullptr;
    // Stands unless the folder is found; a later failure replaces it with the loader's own words.
    Text problem = texts::run::bundleNotFound();
    if (resources) {
        const fs::path file = resources->parent_path() / "Frameworks" / windowModuleFile;
        // RTLD_NOW resolves the symbols at once, so a missing one fails here, where it can be
        // reported, and not in the middle of a run.
        module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) problem = Text::verbatim(dlerror());
    }
    const auto entry =
        module ? reinterpret_cast<WindowModuleMain>(dlsym(module, windowModuleEntry)) : nullptr;
    if (module && !entry) problem = Text::verbatim(dlerror());
    if (!entry) {
        err << texts::run::cannotLoadWindow(problem).in(language) << "\n";
        return cannotShowWindow;
    }
    const WindowModuleTask run =
        mode == RunMode::layoutReport ? WindowModuleTask::layoutReport : WindowModuleTask::window;
    // The window's engine, over the locations that `system` resolves to.
    InstallerCore core(system);
    // The module borrows `system` and `core`; `core` lives only until this call returns.
    return entry(int(run), int(language), argc, argv, &system, &core);
}

}  // namespace morlune
