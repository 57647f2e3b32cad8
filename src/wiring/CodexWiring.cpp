/*
 * Wires the status hook into Codex. wireCodex checks for Codex's folder and the packaged script,
 * places the scripts, and only then has the table in Codex's config rewritten, so a failed
 * placement leaves that config as it was. The rows come from the agents' table and are built once.
 */
#include "wiring/CodexWiring.h"

#include "texts/Catalogue.h"
#include "wiring/ConfigRewrite.h"
#include "wiring/HookScripts.h"

namespace morlune {

std::set<std::string> codexOwnCommands(const InstallPaths& paths) {
    // Quoted the same way as the command wireCodex writes, because own entries are told from the
    // user's by their exact text.
    return exactOwnCommands({shellQuoted((paths.codexHooks() / statusScriptName).string()),
                             shellQuoted((paths.codexHooks() / "quillhaven-status.sh").string())});
}

const std::vector<HookRow>& codexHookRows() {
    static const std::vector<HookRow> rows = hookRowsOf(*agents::byId("codex"));
    return rows;
}

CodexWiringResult wireCodex(const StepContext& context, const fs::path& from) {
    const InstallPaths& paths = context.paths;
    System& system = context.system;
    if (!system.exists(paths.codexDir())) return {CodexOutcome::absent, texts::hooks::noCodex()};
    // placeScripts passes over a file the package lacks without an error, so a missing status
    // script has to be caught here.
    if (!system.exists(from / statusScriptName))
        return {CodexOutcome::failed, texts::hooks::codexBrokenPackage()};

    const fs::path script = paths.codexHooks() / statusScriptName;
    Status placed = system.makeFolder(paths.codexHooks());
    if (placed.ok()) placed = placeScripts(system, statusHookFiles(), from, paths.codexHooks());
    if (!placed.ok())
        return {CodexOutcome::failed, texts::hooks::writingCodexHooksFailed(placed.description())};

    // Codex hands the command to a shell and knows no tilde: the script's full path goes in.
    const auto table = wireConfig(system, paths.codexConfig(), codexHookRows(),
                                  shellQuoted(script.string()), codexOwnCommands(paths));
    if (!table.ok()) return {CodexOutcome::failed, texts::hooks::writingCodexTableFailed()};

    const Text wired = texts::hooks::codexWired(context.forecast);
    // The value, when there is one, is a note that goes before the usual line.
    if (!table.value()) return {CodexOutcome::wired, wired};
    return {CodexOutcome::wired, *table.value() + texts::partsSeparator() + wired};
}

}  // namespace morlune
