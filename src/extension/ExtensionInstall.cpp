// PLACEHOLDER until the extensions step lands: every member here is replaced by the real work.
#include "engine/InstallerCore.h"

namespace morlune {

StepResult InstallerCore::installExtensions() {
    return {InstallStep::extensions, false, "not built yet"};
}

}  // namespace morlune
