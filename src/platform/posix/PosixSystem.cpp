/*
 * Answers questions about the process's surroundings, its environment, clocks and own location, by
 * asking the operating system anew on each call and keeping nothing in between.
 */
#include "platform/posix/PosixSystem.h"

#include <cstdlib>
#include <thread>

#include "contract/Home.h"

extern char** environ;

namespace morlune {

fs::path PosixSystem::home() {
    return userHome(std::getenv("HOME"));
}

Environment PosixSystem::environment() {
    Environment environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string pair = *entry;
        const auto equals = pair.find('=');
        // Splits at the first equals sign, so "A=b=c" gives the name "A" and the value "b=c"; an
        // entry without one is skipped.
        if (equals != std::string::npos)
            environment.emplace(pair.substr(0, equals), pair.substr(equals + 1));
    }
    return environment;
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
    // Two levels up from the executable: /opt/app/bin/tool gives /opt/app/Resources.
    return (executable.parent_path().parent_path() / "Resources").lexically_normal();
}

}  // namespace morlune
