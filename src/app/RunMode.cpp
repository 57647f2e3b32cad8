#include "app/RunMode.h"

namespace morlune {

bool holds(const Environment& environment, const std::string& name, const std::string& value) {
    const auto found = environment.find(name);
    return found != environment.end() && found->second == value;
}

RunMode chooseRunMode(const Environment& environment) {
    if (holds(environment, "MORLUNE_INSTALL_HEADLESS", "1")) return RunMode::headless;
    if (holds(environment, "MORLUNE_INSTALL_DUMPLAYOUT", "1")) return RunMode::layoutReport;
    return RunMode::window;
}

}  // namespace morlune
