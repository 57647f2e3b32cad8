/*
 * Maps each install step to its title in the text catalogue; a value outside the enumeration gets
 * a default Text.
 */
#include "domain/StepResult.h"

#include "texts/Catalogue.h"

namespace morlune {

Text title(InstallStep step) {
    switch (step) {
        case InstallStep::app:
            return texts::steps::appTitle();
        case InstallStep::hooks:
            return texts::steps::hooksTitle();
        case InstallStep::extensions:
            return texts::steps::extensionsTitle();
    }
    return {};
}

}  // namespace morlune
