#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Language.h"

namespace morlune::tray_app {

// What the app says to its command-line arguments before it does anything else: `--help` gives
// the usage, `--version` the version, both on standard output with status 0; anything else one
// line on standard error naming it, with status 2. No arguments: none, the app runs.
struct CommandLineAnswer {
    std::string text;
    bool isError;
    int status;
};
std::optional<CommandLineAnswer> answerCommandLine(const std::vector<std::string>& arguments,
                                                   Language language);

}  // namespace morlune::tray_app
