#pragma once

#include <optional>
#include <string>

namespace morlune::tray_app {

// The version in an installer's answer to --version, "morlune-installer 1.4.2" and nothing
// else but a line end; none for any other answer.
std::optional<std::string> installerVersionIn(const std::string& answer);

// True when `version` comes after `current`, both dotted numbers compared number by number:
// "1.10" after "1.9", and "1.2" the same as "1.2.0". False when either is anything else.
bool isNewerVersion(const std::string& version, const std::string& current);

}  // namespace morlune::tray_app
