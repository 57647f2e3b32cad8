#pragma once

#include <string>
#include <vector>

#include "contract/Language.h"
#include "platform/Status.h"

namespace morlune {

// What the command line asks for. Without arguments the installer runs as the environment says;
// the two questions a user may ask any command are answered without touching anything.
enum class Request { run, help, version };

// A failure naming the first argument it does not know, for standard error, in `language`.
Result<Request> readArguments(const std::vector<std::string>& arguments, Language language);

// What --version prints.
std::string versionLine();

}  // namespace morlune
