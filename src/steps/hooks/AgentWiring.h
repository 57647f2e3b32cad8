#pragma once

#include <optional>
#include <string>
#include <vector>

#include "contract/Agents.h"
#include "domain/StepContext.h"
#include "texts/Text.h"

namespace morlune {

// The agents past Claude Code and Codex, wired the same way as each other: each by its row of
// the agents' table, where its folder exists. Their hook commands run the status hook in
// ~/.claude/hooks and name the agent.
std::vector<const agents::Agent*> rowWiredAgents();

// The agent's folder, and the file of its that the wiring writes (its settings file, or our
// hook file or plugin module).
fs::path agentFolder(const InstallPaths& paths, const agents::Agent& agent);
fs::path agentFile(const InstallPaths& paths, const agents::Agent& agent);

// How wiring one agent went, and a line for the user.
struct AgentWiringResult {
    const agents::Agent* agent;
    bool wired;
    Text note;
};

// Wires the status hook into `agent` where its folder exists: merged into its settings file, the
// user's entries kept, or our own hook file or plugin module written whole. None when the agent
// is not on the machine; then nothing is made.
std::optional<AgentWiringResult> wireAgent(const StepContext& context, const agents::Agent& agent);

// Takes the status hook out of `agent` again: our entries out of its settings file, or our own
// file removed. None when nothing of ours was there.
std::optional<Status> unwireAgent(const StepContext& context, const agents::Agent& agent);

// Whether `agent` is wired as an install leaves it: every entry of ours in its settings file, or
// our own file as an install writes it. Reads only.
bool agentHoldsWiring(Files& files, const InstallPaths& paths, const agents::Agent& agent);

// The settings files of the present agents that the wiring merges into, for the originals kept
// of them.
std::vector<fs::path> agentSettingsFiles(const InstallPaths& paths);

// What wiring the present agents would make where it is missing: our files, and the folders
// they go in.
std::vector<fs::path> agentCreations(System& system, const InstallPaths& paths);

// The folders the wiring writes in, of every agent, present or not.
std::vector<fs::path> agentFolders(const InstallPaths& paths);

}  // namespace morlune
