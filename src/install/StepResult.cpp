/*
 * Turns an install step into its title, worded in Chinese and English except for the app's fixed
 * name.
 */
#include "install/StepResult.h"

#include "install/Language.h"

namespace morlune {

std::string title(InstallStep step) {
    switch (step) {
        case InstallStep::app:
            return "Morlune App";
        case InstallStep::hooks:
            return localized("状态 hook", "Status hook");
        case InstallStep::extensions:
            return localized("编辑器扩展", "Editor extension");
    }
    // A step that matches no case gets an empty title, not an error.
    return {};
}

}  // namespace morlune
