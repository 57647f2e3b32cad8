#include "CommandLine.h"

#include "Texts.h"

namespace morlune::tray_app {

std::optional<CommandLineAnswer> answerCommandLine(const std::vector<std::string>& arguments,
                                                   Language language) {
    if (arguments.empty()) return std::nullopt;
    const std::string& first = arguments.front();
    if (arguments.size() == 1 && first == "--help") return {{texts::usage(language), false, 0}};
    if (arguments.size() == 1 && first == "--version") return {{texts::version(), false, 0}};
    // The first that is not understood, or the one too many.
    const bool known = first == "--help" || first == "--version";
    return {{texts::unknownArgument(known ? arguments[1] : first, language), true, 2}};
}

}  // namespace morlune::tray_app
