// Morlune: shows the state of the user's Claude Code sessions, as the status hook records them
// in ~/.claude/morlune, one file per session.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

int main() {
    const char* home = std::getenv("HOME");
    const fs::path folder = fs::path(home ? home : "/") / ".claude" / "morlune";
    std::error_code error;
    int shown = 0;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().extension() != ".json") continue;
        std::ifstream in(entry->path());
        const auto record = nlohmann::json::parse(in, nullptr, false);
        if (!record.is_object()) continue;
        auto text = [&](const char* key) {
            const auto value = record.find(key);
            return value != record.end() && value->is_string() ? value->get<std::string>() : "?";
        };
        std::cout << text("state") << "\t" << text("time") << "\t" << text("cwd") << "\n";
        ++shown;
    }
    if (shown == 0) std::cout << "No Claude Code sessions recorded yet.\n";
    return 0;
}
