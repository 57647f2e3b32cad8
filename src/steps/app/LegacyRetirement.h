#pragma once

#include "domain/StepContext.h"

namespace morlune {

// Takes out an install of the predecessor app QuillHaven: its app bundles (after clearing their
// Accessibility grants, outside a sandbox) and its hook scripts; its sessions folder lives on
// under the new name unless that one exists already.
void retireLegacyInstall(const StepContext& context);

}  // namespace morlune
