#pragma once

#include "texts/Text.h"

namespace morlune {

enum class InstallStep { app, hooks, extensions };

inline constexpr InstallStep allInstallSteps[] = {InstallStep::app, InstallStep::hooks,
                                                  InstallStep::extensions};

// The step's name as the user reads it.
Text title(InstallStep step);

// What one install step achieved, told in both languages: what every step has. A step with more
// to tell (how Codex fared, which editors got the extension) extends it in its own folder.
struct StepResult {
    InstallStep step;
    bool ok;
    Text detail;
    bool skipped = false;
};

}  // namespace morlune
