#pragma once

#include <string>
#include <vector>

namespace morlune {

enum class InstallStep { app, hooks, extensions };

inline constexpr InstallStep allInstallSteps[] = {InstallStep::app, InstallStep::hooks,
                                                  InstallStep::extensions};

// The step's name as the user reads it.
std::string title(InstallStep step);

enum class CodexOutcome { absent, wired, failed };

// What one install step achieved, in the user's language.
struct StepResult {
    InstallStep step;
    bool ok;
    std::string detail;
    CodexOutcome codex = CodexOutcome::absent;
    std::string codexNote{};
    bool skipped = false;
    std::vector<std::string> editors{};  // display names of the editors that got the extension
};

}  // namespace morlune
