#pragma once

#include <string>

#include "engine/StepContext.h"

namespace morlune {

// The outcome of wiring Claude Code: whether it worked, and a line for the user.
struct SettingsWiring {
    bool ok;
    std::string note;
};

// Merges the status hook into the hook table of ~/.claude/settings.json, keeping the rest.
SettingsWiring wireSettings(const StepContext& context);

}  // namespace morlune
