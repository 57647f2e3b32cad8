#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/System.h"

namespace morlune {

// An application bundle ("<Name>.app") as its Contents/Info.plist describes it, read through the
// seam's files, so that the dry run's copies are read as they would be.

// CFBundleIdentifier of the bundle at `bundle`; none when it has no readable
// Contents/Info.plist (XML or binary) or no identifier there.
std::optional<std::string> bundleIdentifier(Files& files, const fs::path& bundle);

// CFBundleShortVersionString of the bundle at `bundle`: the version it tells users.
std::optional<std::string> bundleVersion(Files& files, const fs::path& bundle);

// CFBundleIconFile of the bundle at `bundle`: the name of its icon in Contents/Resources, as
// written there (checked by whoever uses it).
std::optional<std::string> bundleIconFile(Files& files, const fs::path& bundle);

// The program the bundle runs: Contents/MacOS/ and its CFBundleExecutable, a plain file name;
// none when the bundle names no such program.
std::optional<fs::path> bundleExecutable(Files& files, const fs::path& bundle);

// The bundle whose Contents/MacOS holds `executable`: the innermost one, should bundles nest.
std::optional<fs::path> bundleOfProgram(const fs::path& executable);

// A process of the user that runs a bundle's program.
struct RunningApp {
    RunningProgram process;
    fs::path bundle;
    std::optional<std::string> bundleIdentifier;
};

// The user's processes that run a bundle's program, each with its bundle's identifier.
std::vector<RunningApp> runningApps(System& system);

// Starts the program the bundle names (see Processes::launch); fails when it names none.
Status launchBundle(System& system, const fs::path& bundle, const Environment& overrides);

}  // namespace morlune
