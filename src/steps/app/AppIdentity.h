#pragma once

#include <string>

namespace morlune {

// The app's bundle identifier, fixed at build time.
const std::string& appBundleIdentifier();

// True for the app's own identifier and for those of its builds and its predecessor, under any
// company name.
bool isAppIdentifier(const std::string& identifier);

}  // namespace morlune
