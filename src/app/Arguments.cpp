/*
 * Turns the command line into one request, or into a failure naming the argument that stopped it.
 */
#include "app/Arguments.h"

#include "texts/Catalogue.h"

namespace morlune {

Result<Request> readArguments(const std::vector<std::string>& arguments, Language language) {
    if (arguments.empty()) return Request::run;
    const std::string& first = arguments.front();
    if (arguments.size() == 1 && (first == "--help" || first == "-h")) return Request::help;
    if (arguments.size() == 1 && first == "--version") return Request::version;
    // A known flag gets this far only with another argument behind it, so arguments[1] exists:
    // "--help x" names "x".
    const std::string& unknown =
        first == "--help" || first == "-h" || first == "--version" ? arguments[1] : first;
    return Status::failure(EINVAL, texts::run::unknownArgument(unknown).in(language));
}

std::string versionLine() {
    return std::string("morlune-installer ") + MORLUNE_VERSION + "\n";
}

}  // namespace morlune
