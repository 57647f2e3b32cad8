#pragma once

#include <optional>
#include <string>
#include <vector>

#include "steps/extensions/ExtensionsStep.h"
#include "domain/StepResult.h"
#include "steps/hooks/HooksStep.h"

namespace morlune {

// What one install did: each step's result, with what that step alone has to tell.
struct InstallReport {
    StepResult app;
    HooksResult hooks;
    ExtensionsResult extensions;
    // Why no step ran at all: another installer kept the lock. The results are then empty.
    std::optional<Text> notRun;

    // The three results as every step has them, in step order.
    std::vector<StepResult> steps() const { return {app, hooks, extensions}; }
};

}  // namespace morlune
