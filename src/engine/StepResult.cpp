/*
 * Gives each install step the name shown to the user; a value outside the enum yields an empty
 * string.
 */
#include "engine/StepResult.h"

#include "engine/Lang.h"

namespace morlune {

std::string title(InstallStep step) {
    switch (step) {
        case InstallStep::app:
            return "Morlune App";
        case InstallStep::hooks:
            return L("状态 hook", "Status hook");
        case InstallStep::extensions:
            return L("编辑器扩展", "Editor extension");
    }
    return {};
}

}  // namespace morlune
