// The uninstaller that the installed app carries, so that a user can take Morlune out of their
// home once the installer's package is gone: `morlune --uninstall` and the app's "Uninstall
// Morlune…" run it. It is the installer's own uninstall, built from the same code, and takes the
// installer's flags (--dry-run, --json, --quiet) and variables; any other verb is refused as a
// contradiction. It lies outside the app's Contents/MacOS, so that the uninstall it runs never
// takes it for a running copy of the app to quit.
#include "entry/Entry.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments{"uninstall"};
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    return morlune::runInstaller(arguments, argc, argv);
}
