#include "steps/app/CommandOnPath.h"

#include "steps/app/OwnFiles.h"
#include "contract/DesktopEntry.h"
#include "contract/Utf8.h"
#include "domain/Bundle.h"

namespace morlune {

namespace {

const std::string markLine = std::string("# ") + desktop::ownMark;

}  // namespace

fs::path commandOnPath(const InstallPaths& paths) {
    return paths.home / ".local" / "bin" / "morlune";
}

std::string commandScript(const fs::path& program) {
    // In single quotes nothing is special but the quote itself, which ends them, is written
    // escaped, and starts them again.
    std::string quoted = "'";
    for (const char c : program.string())
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    return "#!/bin/sh\n" + markLine + "\nexec " + quoted + " \"$@\"\n";
}

void installCommand(const StepContext& context) {
    System& system = context.system;
    const auto program = bundleExecutable(system, context.paths.installedApp());
    // As the menu entry: an app whose path is not UTF-8 gets no way in that names it.
    if (!program || !utf8::isWellFormed(program->string())) return;
    const fs::path command = commandOnPath(context.paths);
    if (system.exists(command) && !ownFile(system, command, markLine)) return;
    using fs::perms;
    placeOwnFile(system, command, commandScript(*program),
                 perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                     perms::others_exec);
}

Removal removeCommand(const StepContext& context) {
    Removal removal;
    const fs::path command = commandOnPath(context.paths);
    if (ownFile(context.system, command, markLine))
        removal.add(context.removeIfPresent(command, context.paths.home));
    return removal;
}

}  // namespace morlune
