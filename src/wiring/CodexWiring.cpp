#include "wiring/CodexWiring.h"

#include <algorithm>
#include <iterator>

#include "texts/Catalogue.h"
#include "wiring/ConfigDocument.h"
#include "wiring/ConfigRewrite.h"
#include "wiring/HookScripts.h"

namespace morlune {

namespace {

// Codex hands the command to a shell and knows no tilde, so the script's full path goes in,
// quoted for the shell: inside single quotes only the quote itself needs care.
std::string shellQuoted(const std::string& path) {
    std::string quoted = "'";
    for (char c : path) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

// The command of the status hook in Codex's table.
std::string codexHookCommand(const InstallPaths& paths) {
    return shellQuoted((paths.codexHooks() / statusScriptName).string());
}

}  // namespace

std::set<std::string> codexOwnCommands(const InstallPaths& paths) {
    return exactOwnCommands({codexHookCommand(paths),
                             shellQuoted((paths.codexHooks() / "quillhaven-status.sh").string())});
}

const std::vector<HookRow>& codexHookRows() {
    // Codex has no "Notification" event.
    static const std::vector<HookRow> rows = [] {
        std::vector<HookRow> codexRows;
        std::copy_if(claudeHookRows().begin(), claudeHookRows().end(),
                     std::back_inserter(codexRows),
                     [](const HookRow& row) { return row.event != "Notification"; });
        return codexRows;
    }();
    return rows;
}

bool codexTableHoldsWiring(Files& files, const InstallPaths& paths) {
    const Result<std::string> bytes = files.readFile(paths.codexConfig());
    return bytes.ok() && holdsWiring(bytes.value(), codexHookRows(), codexHookCommand(paths));
}

CodexWiringResult wireCodex(const StepContext& context, const fs::path& from) {
    const InstallPaths& paths = context.paths;
    System& system = context.system;
    if (!system.exists(paths.codexDir())) return {CodexOutcome::absent, texts::hooks::noCodex()};
    if (!system.exists(from / statusScriptName))
        return {CodexOutcome::failed, texts::hooks::codexBrokenPackage()};

    Status placed = system.makeFolder(paths.codexHooks());
    if (placed.ok()) placed = placeScripts(system, statusHookFiles(), from, paths.codexHooks());
    if (!placed.ok())
        return {CodexOutcome::failed, texts::hooks::writingCodexHooksFailed(placed.description())};

    const CodexWiringResult tableFailure{CodexOutcome::failed,
                                         texts::hooks::writingCodexTableFailed()};
    Result<ConfigDocument> loaded = loadConfig(system, paths.codexConfig());
    if (!loaded.ok()) return tableFailure;
    ConfigDocument& document = loaded.value();
    nlohmann::json merged = document.root;
    merged["hooks"] =
        mergeWiring(hookTableOf(document.root), codexHookRows(), codexHookCommand(paths));
    if (!rewriteConfig(system, paths.codexConfig(), document, merged, codexOwnCommands(paths)).ok())
        return tableFailure;

    const Text wired = texts::hooks::codexWired(context.forecast);
    if (!document.backupNote) return {CodexOutcome::wired, wired};
    return {CodexOutcome::wired, *document.backupNote + texts::partsSeparator() + wired};
}

}  // namespace morlune
