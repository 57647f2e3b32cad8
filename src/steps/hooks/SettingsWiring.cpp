/*
 * Wires the status hook into Claude Code's settings file and checks whether it is wired, using the
 * same command and rows for both, so that what wireSettings writes is what settingsHoldWiring
 * looks for.
 */
#include "steps/hooks/SettingsWiring.h"

#include "texts/Catalogue.h"
#include "steps/hooks/ConfigRewrite.h"

namespace morlune {

namespace {

// Claude Code expands the tilde itself, so the same text serves every user and a sandbox alike.
constexpr const char* settingsHookCommand = "~/.claude/hooks/morlune-status.sh";

SettingsWiring writeFailure(const Status& failure) {
    return {false, texts::hooks::writingSettingsFailed(failure.description())};
}

}  // namespace

std::set<std::string> settingsOwnCommands() {
    // No rows are passed, so both script paths are combined with the arguments of Claude Code's
    // rows.
    return exactOwnCommands({settingsHookCommand, "~/.claude/hooks/quillhaven-status.sh"});
}

bool settingsHoldWiring(Files& files, const InstallPaths& paths) {
    const Result<std::string> bytes = files.readFile(paths.settings());
    // An unreadable settings file counts as not wired.
    return bytes.ok() && holdsWiring(bytes.value(), claudeHookRows(), settingsHookCommand);
}

SettingsWiring wireSettings(const StepContext& context) {
    const InstallPaths& paths = context.paths;
    System& system = context.system;
    // The folder has to exist before wireConfig saves a file in it.
    if (Status made = system.makeFolder(paths.claudeDir()); !made.ok()) return writeFailure(made);
    const auto wired = wireConfig(system, paths.settings(), claudeHookRows(), settingsHookCommand,
                                  settingsOwnCommands());
    if (!wired.ok()) return writeFailure(wired.status());
    // A backup note from loading takes the place of the usual success line.
    return {true, wired.value().value_or(texts::hooks::settingsWired(context.dryRun))};
}

}  // namespace morlune
