#pragma once

#include <optional>
#include <string>

#include "engine/System.h"

namespace morlune {

// An application bundle ("<Name>.app") as its Contents/Info.plist describes it, read through the
// system, so that the dry run's copies are read as they would be.

// CFBundleIdentifier of the bundle at `bundle`; none when it has no readable
// Contents/Info.plist (XML or binary) or no identifier there.
std::optional<std::string> bundleIdentifier(System& system, const fs::path& bundle);

// The program the bundle runs: Contents/MacOS/ and its CFBundleExecutable, a plain file name;
// none when the bundle names no such program.
std::optional<fs::path> bundleExecutable(System& system, const fs::path& bundle);

}  // namespace morlune
