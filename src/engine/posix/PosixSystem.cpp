/*
 * Answers what the installer asks about its surroundings on a POSIX machine: home folder,
 * environment, languages, clocks and resources. System::real() hands out one shared instance.
 */
#include "engine/posix/PosixSystem.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

extern char** environ;

namespace morlune {

System& System::real() {
    // Built on first use, which C++ makes thread-safe, and kept until the process ends.
    static PosixSystem system;
    return system;
}

fs::path PosixSystem::home() {
    // An unset, empty or relative HOME is passed over in favour of the password database, and "/"
    // is the last resort.
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "/";
}

Environment PosixSystem::environment() {
    Environment environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string pair = *entry;
        // Splitting at the first '=' leaves later ones in the value: "A=b=c" gives "A" and "b=c".
        const auto equals = pair.find('=');
        if (equals != std::string::npos)
            environment.emplace(pair.substr(0, equals), pair.substr(equals + 1));
    }
    return environment;
}

namespace {

// "zh_CN.UTF-8@euro" -> "zh-CN"; "C" and "POSIX" are no language at all.
std::string languageTag(std::string locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX") return {};
    for (char& c : locale)
        if (c == '_') c = '-';
    return locale;
}

}  // namespace

std::vector<std::string> PosixSystem::preferredLanguages() {
    std::vector<std::string> languages;
    // LANGUAGE is a priority list of its own; the locale variables name one locale each.
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        const std::string value = list;
        size_t start = 0;
        while (start <= value.size()) {
            // The last piece has no ':' after it, so the end is clamped to the size. For "de:fr"
            // the pieces end at 2 and 5, and a start of 6 then ends the loop. An empty piece gives
            // an empty tag and is skipped.
            const size_t end = std::min(value.find(':', start), value.size());
            if (auto tag = languageTag(value.substr(start, end - start)); !tag.empty())
                languages.push_back(tag);
            start = end + 1;
        }
        // A list that names no language, such as "C", falls through to the locale variables.
        if (!languages.empty()) return languages;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // The first variable that is not empty decides, even when it names no language: LC_ALL=C
        // with LANG=de_DE gives an empty list.
        if (const char* value = std::getenv(name); value && *value) {
            if (auto tag = languageTag(value); !tag.empty()) languages.push_back(tag);
            return languages;
        }
    }
    return languages;
}

std::chrono::system_clock::time_point PosixSystem::now() {
    return std::chrono::system_clock::now();
}

std::chrono::steady_clock::time_point PosixSystem::steadyNow() {
    return std::chrono::steady_clock::now();
}

void PosixSystem::sleepFor(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

std::optional<fs::path> PosixSystem::resourcesFolder() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    // Resources is a sibling of the folder that holds the executable: /opt/x/bin/tool gives
    // /opt/x/Resources.
    return (executable.parent_path().parent_path() / "Resources").lexically_normal();
}

}  // namespace morlune
