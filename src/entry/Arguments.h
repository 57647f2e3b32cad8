#pragma once

#include <optional>
#include <string>
#include <vector>

#include "contract/Language.h"
#include "platform/Status.h"

namespace morlune {

// What a run does: changes the home one way or the other, or only tells how it stands.
enum class Action { install, uninstall, status };

// What the command line asks for: `morlune-installer [install|uninstall|status] [--dry-run]
// [--json]
// [--quiet]`, or one of the two questions a user may ask any command, answered without touching
// anything. A verb runs without a window; the flags are twins of the variables.
struct CommandLine {
    enum class Request { run, help, version };
    Request request = Request::run;
    std::optional<Action> verb;
    bool dryRun = false;
    bool json = false;
    bool quiet = false;
};

// A failure naming the first argument it does not know, or the two verbs that contradict each
// other, for standard error, in `language`.
Result<CommandLine> readArguments(const std::vector<std::string>& arguments, Language language);

// The verb as typed: "install", "uninstall", "status".
std::string verbName(Action action);

// What --version prints.
std::string versionLine();

}  // namespace morlune
