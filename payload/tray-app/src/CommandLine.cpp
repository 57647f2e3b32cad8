/*
 * Turns the argument list into one `Command` value and runs nothing itself. The first argument
 * picks the branch: `list` has its options parsed here, `--uninstall` passes the rest on unjudged,
 * and what fits no branch becomes an error answer with status 2.
 */
#include "CommandLine.h"

#include "Texts.h"

namespace morlune::tray_app {

namespace {

// The options of `list`, or the first argument it does not take (each taken once).
std::variant<ListOptions, std::string> listOptionsFrom(const std::vector<std::string>& options) {
    ListOptions list;
    for (const std::string& option : options) {
        // Anything but `--watch` binds to `json` for now, so the test below must reject unknown
        // words before the flag is set. With `--json --json` the second finds its flag already
        // true and is returned as the fault.
        bool& chosen = option == "--watch" ? list.watch : list.json;
        if ((option != "--watch" && option != "--json") || chosen) return option;
        chosen = true;
    }
    return list;
}

}  // namespace

Command commandFrom(const std::vector<std::string>& arguments, Language language) {
    if (arguments.empty()) return ShowRadar{};
    const std::string& first = arguments.front();
    if (first == "list") {
        auto options = listOptionsFrom({arguments.begin() + 1, arguments.end()});
        if (const auto* list = std::get_if<ListOptions>(&options)) return *list;
        return CommandLineAnswer{texts::unknownArgument(std::get<std::string>(options), language),
                                 true, 2};
    }
    if (first == "--uninstall") return UninstallRequest{{arguments.begin() + 1, arguments.end()}};
    if (arguments.size() == 1 && first == "--help")
        return CommandLineAnswer{texts::usage(language), false, 0};
    if (arguments.size() == 1 && first == "--version")
        return CommandLineAnswer{texts::version(), false, 0};
    // The first that is not understood, or the one too many.
    const bool known = first == "--help" || first == "--version";
    // A known option gets here only with company, so `arguments[1]` exists: `--help list` names
    // `list`.
    return CommandLineAnswer{texts::unknownArgument(known ? arguments[1] : first, language), true,
                             2};
}

}  // namespace morlune::tray_app
