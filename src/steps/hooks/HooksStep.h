#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/StepContext.h"
#include "domain/StepResult.h"
#include "domain/Uninstalled.h"
#include "steps/hooks/AgentWiring.h"
#include "steps/hooks/CodexWiring.h"

namespace morlune {

// The hooks step's result, and how Codex fared: the window chooses its closing line by it; and
// how each other agent on the machine fared.
struct HooksResult : StepResult {
    CodexWiringResult codex{CodexOutcome::absent, {}};
    std::vector<AgentWiringResult> agents{};

    // The names of the agents wired, Claude Code first.
    std::vector<std::string> wiredAgents() const;
};

// How an agent's status hook stands in the home, found by reading only.
struct AgentState {
    std::string agent;            // as the status hook's records name it: "claude-code", "codex"
    std::string displayName;      // "Claude Code", "Codex"
    bool present = false;         // the agent's folder is there, so the step wires it
    bool wired = false;           // its hook table holds every row of ours as an install puts
                                  // it, or our own hook file or plugin is as an install writes it
    bool scriptsCurrent = false;  // the scripts it runs hold the carried ones, byte for byte
    // When the hook last recorded a session of this agent: the newest record's "time" (UTC, as
    // 2025-03-04T05:06:07Z); none when the state folder holds none of its records.
    std::optional<std::string> lastRecord{};

    // Present and in place, as an install leaves it.
    bool current() const { return !present || (wired && scriptsCurrent); }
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
    // The user's config files an install rewrites: the hook tables of Claude Code, Codex and the
    // other agents present.
    static std::vector<fs::path> configFiles(const InstallPaths& paths);
    // Every folder a run over `paths` writes into or deletes from, and the files of the user's
    // that it rewrites, whether or not they are there yet.
    static std::vector<fs::path> placesReached(System& system, const InstallPaths& paths);
    // The folders where a run killed mid-write may have left its temporary files.
    static std::vector<fs::path> leftoverFolders(System& system, const InstallPaths& paths);
    // Each agent the step serves, in the order it wires them; changes nothing.
    std::vector<AgentState> inspect() const;

  private:
    StepContext context_;
};

}  // namespace morlune
