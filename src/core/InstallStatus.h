#pragma once

#include <vector>

#include "steps/app/AppStep.h"
#include "steps/extensions/ExtensionsStep.h"
#include "steps/hooks/HooksStep.h"

namespace morlune {

// What an install left in a home, and whether it still works, found by reading only: what
// `morlune-installer status` tells and the window shows as it opens. Each step tells its part;
// a new agent or editor is one more row of its step.
struct InstallStatus {
    AppState app;
    std::vector<AgentState> agents;
    std::vector<EditorState> editors;
    bool record = false;     // the install record, which the uninstall goes by
    bool originals = false;  // the user's config files as they were before the first install

    // Everything an install puts in place is there and current.
    bool complete() const;
};

}  // namespace morlune
