#pragma once

#include <string>
#include <vector>

#include "domain/StepContext.h"

namespace morlune {

// Clears the app's Accessibility grants when `against`, the copy about to be installed, is
// signed differently from a copy installed in either applications folder. Never in a sandbox.
void resetAccessibilityIfSignatureChanged(const StepContext& context, const fs::path& against);

// Clears the grants of the app's own identifier and of each of `bundles` that is a copy of the
// app or of its predecessor.
void resetAppAccessibility(const StepContext& context, const std::vector<fs::path>& bundles);

// Clears the Accessibility grant of one bundle identifier and waits for it; the outcome is not
// looked at.
void resetAccessibility(const StepContext& context, const std::string& bundleIdentifier);

}  // namespace morlune
