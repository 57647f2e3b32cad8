#pragma once

#include <string>
#include <vector>

#include "engine/StepContext.h"
#include "engine/StepResult.h"

namespace morlune {

// The `app` step: puts the app the installer carries into the applications folder, and takes
// it out again.
class AppStep {
  public:
    explicit AppStep(StepContext context) : context_(std::move(context)) {}

    // Quits a running copy (outside a sandbox), retires the predecessor, clears a stale
    // Accessibility grant, swaps the new copy in, removes its quarantine attribute and puts it
    // into the desktop's application menu.
    StepResult install();
    // Quits the app and clears its grants (outside a sandbox), then removes it, the
    // predecessor's app and the app's desktop entries. Names "App" when any was there.
    std::vector<std::string> uninstall();

  private:
    void stripQuarantine(const fs::path& at);

    StepContext context_;
};

}  // namespace morlune
