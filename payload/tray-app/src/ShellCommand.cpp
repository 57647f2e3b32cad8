/*
 * Builds a pasteable ssh command by quoting each part once for every shell that will parse it.
 */
#include "ShellCommand.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace morlune::tray_app {

namespace {

bool isPlain(char c) {
    constexpr std::string_view marks = "@%+=:,./_-";
    return std::isalnum(static_cast<unsigned char>(c)) || marks.find(c) != std::string_view::npos;
}

}  // namespace

std::string shellWord(const std::string& text) {
    // Empty text is quoted too, as '', or the word would vanish.
    if (!text.empty() && std::all_of(text.begin(), text.end(), isPlain)) return text;
    std::string quoted = "'";
    // No escape works inside single quotes, so a quote closes, escapes and reopens them: it's
    // becomes 'it'\''s'.
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::optional<std::string> remoteShellCommand(const std::string& host, const std::string& folder) {
    const bool control = std::any_of(folder.begin(), folder.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (!folder.starts_with('/') || control) return std::nullopt;
    // The outer quoting also keeps $SHELL from expanding locally, so the remote machine's value is
    // used.
    return "ssh -t " + shellWord(host) + " " +
           shellWord("cd " + shellWord(folder) + " && exec $SHELL");
}

}  // namespace morlune::tray_app
