#pragma once

#include <set>
#include <string>

#include "domain/StepContext.h"
#include "texts/Text.h"

namespace morlune {

// The outcome of wiring Claude Code: whether it worked, and a line for the user.
struct SettingsWiring {
    bool ok;
    Text note;
};

// Merges the status hook into the hook table of ~/.claude/settings.json, keeping the rest.
SettingsWiring wireSettings(const StepContext& context);

// True when ~/.claude/settings.json holds the status hook as wireSettings puts it there.
bool settingsHoldWiring(Files& files, const InstallPaths& paths);

// The commands the installer writes into Claude Code's hook table, and its predecessor wrote.
std::set<std::string> settingsOwnCommands();

}  // namespace morlune
