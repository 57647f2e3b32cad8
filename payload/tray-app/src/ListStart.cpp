/*
 * Chooses between printing the list directly and handing the whole command to a loaded module.
 * `--watch` is tested first, so the hosts file is read here only without it.
 */
#include "ListStart.h"

#include <iostream>

#include "HostList.h"
#include "ListModule.h"
#include "ListOnce.h"
#include "ModuleLoad.h"
#include "Texts.h"

namespace morlune::tray_app {

int startList(const std::filesystem::path& folder, ListOptions options, Language language, int argc,
              char** argv) {
    if (!options.watch && hostsInFile(usersHostsFile()).empty()) {
        ListedSessions sessions(folder);
        sessions.read({.everything = true, .names = {}});
        return printList(sessions, {}, options, language);
    }
    const auto entry = loadModuleEntry(listModuleFile, listModuleEntry);
    if (const auto* why = std::get_if<std::string>(&entry)) {
        std::cerr << texts::cannotLoadList(*why, language);
        return 1;
    }
    // The cast checks nothing: the entry must have exactly the type `ListModuleMain`, which
    // ListMain.cpp asserts when it is compiled.
    return reinterpret_cast<ListModuleMain>(std::get<void*>(entry))(folder, options, language, argc,
                                                                    argv);
}

}  // namespace morlune::tray_app
