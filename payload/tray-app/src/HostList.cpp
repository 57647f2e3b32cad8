#include "HostList.h"

#include <algorithm>
#include <fstream>

#include "contract/Utf8.h"

namespace morlune::tray_app {

namespace {

constexpr std::string_view blanks = " \t\r\v\f";

std::string_view trimmed(std::string_view text) {
    const size_t start = text.find_first_not_of(blanks);
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(blanks) - start + 1);
}

bool isDestination(std::string_view host) {
    const bool plain = std::none_of(host.begin(), host.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F || c == '/';
    });
    return !host.empty() && host.size() <= 255 && host.front() != '-' && host.front() != '#' &&
           plain && utf8::isWellFormed(host);
}

}  // namespace

std::optional<std::string> hostLine(std::string_view host) {
    host = trimmed(host);
    if (!isDestination(host)) return std::nullopt;
    return std::string(host);
}

std::vector<std::string> hostsIn(std::string_view text) {
    std::vector<std::string> hosts;
    while (!text.empty() && hosts.size() < mostHosts) {
        const size_t end = text.find('\n');
        const auto host = hostLine(text.substr(0, end));
        if (host && std::find(hosts.begin(), hosts.end(), *host) == hosts.end())
            hosts.push_back(*host);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return hosts;
}

std::vector<std::string> hostsInFile(const std::filesystem::path& file) {
    // Never a pipe, which would wait for a writer.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return {};
    std::ifstream in(file, std::ios::binary);
    std::string text(64 * 1024, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    return hostsIn(text);
}

}  // namespace morlune::tray_app
