#pragma once

#include <string>
#include <vector>

#include "install/StepContext.h"
#include "install/StepResult.h"
#include "install/Uninstalled.h"
#include "wiring/CodexWiring.h"

namespace morlune {

// The hooks step's result, and how Codex fared: the window chooses its closing line by it.
struct HooksResult : StepResult {
    CodexWiringResult codex{CodexOutcome::absent, {}};
};

// The `hooks` step: the status-hook scripts in ~/.claude/hooks, their wiring into Claude Code's
// settings and, where Codex is present, into Codex's hook table; and taking all of it out again.
class HooksStep {
  public:
    explicit HooksStep(StepContext context) : context_(std::move(context)) {}

    HooksResult install();
    // Removes the scripts (the predecessor's too), the app's state folders, and the installer's
    // entries from both hook tables, the user's own left alone. Names what it found.
    Uninstalled uninstall();
    // The folders and config documents an install makes where they are missing: the scripts'
    // folder and settings.json, and Codex's where Codex is present.
    std::vector<fs::path> expectedCreations() const;

  private:
    StepContext context_;
};

}  // namespace morlune
