#pragma once

#include <string>
#include <variant>
#include <vector>

#include "Language.h"

namespace morlune::tray_app {

// What the app says to its command-line arguments before it does anything else: `--help` gives
// the usage, `--version` the version, both on standard output with status 0; anything else one
// line on standard error naming it, with status 2.
struct CommandLineAnswer {
    std::string text;
    bool isError;
    int status;
};

// `morlune list`: the sessions in the terminal, once or as they change (`--watch`), as text or
// JSON (`--json`).
struct ListOptions {
    bool watch = false;
    bool json = false;
};

// `morlune --uninstall [--dry-run] [--json] [--quiet]`: the uninstaller the app carries, with the
// arguments after `--uninstall`, which it judges itself.
struct UninstallRequest {
    std::vector<std::string> arguments;
};

// No arguments: the radar, in the tray or a window.
struct ShowRadar {};

using Command = std::variant<ShowRadar, ListOptions, UninstallRequest, CommandLineAnswer>;
Command commandFrom(const std::vector<std::string>& arguments, Language language);

}  // namespace morlune::tray_app
