/*
 * Holds the app's bundle identifier and recognises related ones by their form.
 */
#include "steps/app/AppIdentity.h"

#include <regex>

namespace morlune {

const std::string& appBundleIdentifier() {
    static const std::string identifier = MORLUNE_BUNDLE_ID;
    return identifier;
}

bool isAppIdentifier(const std::string& identifier) {
    // "com.a.morlune" matches; "com.a.b.morlune" does not, as the middle part admits no dot.
    static const std::regex pattern("^com\\.[A-Za-z0-9-]+\\.(morlune|quillhaven)$");
    return identifier == appBundleIdentifier() || std::regex_match(identifier, pattern);
}

}  // namespace morlune
