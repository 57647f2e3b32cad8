// Morlune: a radar of the user's coding-agent sessions in the desktop's tray, as the
// status hook records them in ~/.claude/morlune, one file per session; `morlune list` shows them
// in a terminal; `morlune --uninstall` takes it out of the home. This program decides which, and
// loads the tray and window only to show them, Qt Core only to follow changes or other machines.
#include <cstdlib>
#include <iostream>

#include "CommandLine.h"
#include "Language.h"
#include "ListStart.h"
#include "RadarStart.h"
#include "Uninstaller.h"
#include "contract/Home.h"
#include "contract/StateFolder.h"

int main(int argc, char** argv) {
    using namespace morlune::tray_app;
    const morlune::Language language = preferredLanguage();
    const Command command = commandFrom({argv + 1, argv + argc}, language);
    // Answered before anything else: no lock, no folder, no window.
    if (const auto* answer = std::get_if<CommandLineAnswer>(&command)) {
        (answer->isError ? std::cerr : std::cout) << answer->text;
        return answer->status;
    }
    if (const auto* uninstall = std::get_if<UninstallRequest>(&command))
        return becomeUninstaller(uninstall->arguments, language);
    if (const auto* list = std::get_if<ListOptions>(&command)) {
        const auto folder = morlune::state::folderIn(morlune::userHome(std::getenv("HOME")));
        return startList(folder, *list, language, argc, argv);
    }
    return startRadar(argc, argv, language);
}
