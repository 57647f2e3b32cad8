#include "InstallerVersion.h"

#include <vector>

namespace morlune::tray_app {

namespace {

// The numbers of a dotted version; none when a part is empty, not all digits, or too long to
// be a version number.
std::optional<std::vector<unsigned long>> numbersOf(const std::string& version) {
    std::vector<unsigned long> numbers;
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(version.find('.', start), version.size());
        const std::string part = version.substr(start, end - start);
        if (part.empty() || part.size() > 9 ||
            part.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        numbers.push_back(std::stoul(part));
        if (end == version.size()) return numbers;
        start = end + 1;
    }
}

}  // namespace

std::optional<std::string> installerVersionIn(const std::string& answer) {
    static const std::string name = "morlune-installer ";
    std::string line = answer;
    if (line.ends_with('\n')) line.pop_back();
    if (!line.starts_with(name)) return std::nullopt;
    std::string version = line.substr(name.size());
    if (!numbersOf(version)) return std::nullopt;
    return version;
}

bool isNewerVersion(const std::string& version, const std::string& current) {
    auto candidate = numbersOf(version);
    auto own = numbersOf(current);
    if (!candidate || !own) return false;
    // Missing parts count as zero.
    const size_t length = std::max(candidate->size(), own->size());
    candidate->resize(length);
    own->resize(length);
    return *candidate > *own;
}

}  // namespace morlune::tray_app
