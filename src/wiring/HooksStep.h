#pragma once

#include <string>
#include <vector>

#include "install/StepContext.h"
#include "install/StepResult.h"
#include "install/Uninstalled.h"
#include "wiring/AgentWiring.h"
#include "wiring/CodexWiring.h"

namespace morlune {

// The hooks step's result, and how Codex fared: the window chooses its closing line by it; and
// how each other agent on the machine fared.
struct HooksResult : StepResult {
    CodexWiringResult codex{CodexOutcome::absent, {}};
    std::vector<AgentWiringResult> agents{};

    // The names of the agents wired, Claude Code first.
    std::vector<std::string> wiredAgents() const;
};

// The `hooks` step: the status-hook scripts in ~/.claude/hooks, their wiring into Claude Code's
// settings and, where Codex or another agent of the agents' table is present, into that agent;
// and taking all of it out again.
class HooksStep {
  public:
    explicit HooksStep(StepContext context) : context_(std::move(context)) {}

    HooksResult install();
    // Removes the scripts (the predecessor's too), the app's state folders, and the installer's
    // entries from every agent's hook table, the user's own left alone, and our own hook files.
    // Names what it found.
    Uninstalled uninstall();
    // The folders and config documents an install makes where they are missing: the scripts'
    // folder and settings.json, and those of Codex and the other agents present.
    std::vector<fs::path> expectedCreations() const;

  private:
    StepContext context_;
};

}  // namespace morlune
