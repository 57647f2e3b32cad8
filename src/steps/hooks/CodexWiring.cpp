/*
 * Wires Codex in two stages: the status hook's files go into its hooks folder, then the entries
 * that run them go into its hook table. Wiring and checking take their rows and command from the
 * same helpers, so a check looks for what an install writes.
 */
#include "steps/hooks/CodexWiring.h"

#include "texts/Catalogue.h"
#include "steps/hooks/ConfigRewrite.h"
#include "steps/hooks/HookScripts.h"

namespace morlune {

namespace {

// The command of the status hook in Codex's table: Codex hands it to a shell and knows no tilde,
// so the script's full path goes in, quoted for the shell.
std::string codexHookCommand(const InstallPaths& paths) {
    return shellQuoted((paths.codexHooks() / statusScriptName).string());
}

}  // namespace

std::set<std::string> codexOwnCommands(const InstallPaths& paths) {
    return exactOwnCommands({codexHookCommand(paths),
                             shellQuoted((paths.codexHooks() / "quillhaven-status.sh").string())});
}

const std::vector<HookRow>& codexHookRows() {
    // Built on the first call and kept, so the returned reference stays valid; the agents' table
    // must have a "codex" row, as the lookup is dereferenced unchecked.
    static const std::vector<HookRow> rows = hookRowsOf(*agents::byId("codex"));
    return rows;
}

bool codexTableHoldsWiring(Files& files, const InstallPaths& paths) {
    const Result<std::string> bytes = files.readFile(paths.codexConfig());
    // A table that cannot be read counts as not wired, not as an error.
    return bytes.ok() && holdsWiring(bytes.value(), codexHookRows(), codexHookCommand(paths));
}

CodexWiringResult wireCodex(const StepContext& context, const fs::path& from) {
    const InstallPaths& paths = context.paths;
    System& system = context.system;
    if (!system.exists(paths.codexDir())) return {CodexOutcome::absent, texts::hooks::noCodex()};
    // Tested before anything is written, so a payload lacking the script leaves Codex's files
    // untouched.
    if (!system.exists(from / statusScriptName))
        return {CodexOutcome::failed, texts::hooks::codexBrokenPackage()};

    Status placed = system.makeFolder(paths.codexHooks());
    if (placed.ok()) placed = placeScripts(system, statusHookFiles(), from, paths.codexHooks());
    if (!placed.ok())
        return {CodexOutcome::failed, texts::hooks::writingCodexHooksFailed(placed.description())};

    // Merged only once the scripts are in place, lest the table name a missing script; a failure
    // here leaves them there.
    const auto table = wireConfig(system, paths.codexConfig(), codexHookRows(),
                                  codexHookCommand(paths), codexOwnCommands(paths));
    if (!table.ok()) return {CodexOutcome::failed, texts::hooks::writingCodexTableFailed()};

    const Text wired = texts::hooks::codexWired(context.dryRun);
    if (!table.value()) return {CodexOutcome::wired, wired};
    return {CodexOutcome::wired, *table.value() + texts::partsSeparator() + wired};
}

}  // namespace morlune
