/*
 * Wires the status hook into Claude Code's settings. wireSettings loads the document, merges the
 * hook rows into a copy of its root and hands both to rewriteConfig, which compares them to decide
 * on a backup; the loaded root must therefore stay unchanged. A failure at any step ends the work
 * with a note for the user.
 */
#include "wiring/SettingsWiring.h"

#include "texts/Catalogue.h"
#include "wiring/ConfigDocument.h"
#include "wiring/ConfigRewrite.h"
#include "wiring/HookTable.h"

namespace morlune {

namespace {

// Claude Code expands the tilde itself, so the same text serves every user and a sandbox alike.
constexpr const char* settingsHookCommand = "~/.claude/hooks/morlune-status.sh";

SettingsWiring writeFailure(const Status& failure) {
    return {false, texts::hooks::writingSettingsFailed(failure.description())};
}

}  // namespace

std::set<std::string> settingsOwnCommands() {
    return exactOwnCommands({settingsHookCommand, "~/.claude/hooks/quillhaven-status.sh"});
}

bool settingsHoldWiring(Files& files, const InstallPaths& paths) {
    const Result<std::string> bytes = files.readFile(paths.settings());
    // Settings that cannot be read count as not wired.
    return bytes.ok() && holdsWiring(bytes.value(), claudeHookRows(), settingsHookCommand);
}

SettingsWiring wireSettings(const StepContext& context) {
    const InstallPaths& paths = context.paths;
    System& system = context.system;
    Result<ConfigDocument> loaded = loadConfig(system, paths.settings());
    if (!loaded.ok()) return writeFailure(loaded.status());
    ConfigDocument& document = loaded.value();
    // A note about a backup made while loading takes the place of the usual line.
    const Text note = document.backupNote.value_or(texts::hooks::settingsWired(context.forecast));

    nlohmann::json merged = document.root;
    merged["hooks"] =
        mergeWiring(hookTableOf(document.root), claudeHookRows(), settingsHookCommand);
    // Made only after the load succeeded, so settings that cannot be read leave no new folder
    // behind.
    if (Status made = system.makeFolder(paths.claudeDir()); !made.ok()) return writeFailure(made);
    if (Status saved =
            rewriteConfig(system, paths.settings(), document, merged, settingsOwnCommands());
        !saved.ok())
        return writeFailure(saved);
    return {true, note};
}

}  // namespace morlune
