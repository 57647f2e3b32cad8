#include <regex>

#include "engine/InstallerCore.h"

namespace morlune {

const std::string& InstallerCore::appBundleIdentifier() {
    static const std::string identifier = MORLUNE_BUNDLE_ID;
    return identifier;
}

bool InstallerCore::isAppIdentifier(const std::string& identifier) {
    // Builds of the app and of its predecessor QuillHaven, under any company name.
    static const std::regex pattern("^com\\.[A-Za-z0-9-]+\\.(morlune|quillhaven)$");
    return identifier == appBundleIdentifier() || std::regex_match(identifier, pattern);
}

}  // namespace morlune
