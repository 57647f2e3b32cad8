#pragma once

#include <set>
#include <string>
#include <vector>

#include "domain/StepContext.h"
#include "texts/Text.h"
#include "steps/hooks/HookTable.h"

namespace morlune {

enum class CodexOutcome { absent, wired, failed };

// The outcome of wiring Codex, and a line for the user.
struct CodexWiringResult {
    CodexOutcome outcome;
    Text note;
};

// The events Codex runs the status hook for: those of Claude Code that Codex has.
const std::vector<HookRow>& codexHookRows();

// Where Codex is present, copies the status hook (script and recorder) from the payload folder
// `from` into ~/.codex/hooks and merges it into the hook table of ~/.codex/hooks.json.
CodexWiringResult wireCodex(const StepContext& context, const fs::path& from);

// True when ~/.codex/hooks.json holds the status hook as wireCodex puts it there.
bool codexTableHoldsWiring(Files& files, const InstallPaths& paths);

// The commands the installer writes into Codex's hook table, and its predecessor wrote.
std::set<std::string> codexOwnCommands(const InstallPaths& paths);

}  // namespace morlune
