// PLACEHOLDER until the hooks step lands: every member here is replaced by the real work.
#include "engine/InstallerCore.h"

namespace morlune {

StepResult InstallerCore::installHooks() {
    return {InstallStep::hooks, false, "not built yet"};
}

}  // namespace morlune
