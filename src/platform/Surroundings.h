#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace morlune {

namespace fs = std::filesystem;

using Environment = std::map<std::string, std::string>;

// Where the installer stands and when: the user's home, the process environment, its own
// location, and the clocks.
class Surroundings {
  public:
    virtual ~Surroundings() = default;

    // The user's real home folder.
    virtual fs::path home() = 0;
    // The process environment as it is now.
    virtual Environment environment() = 0;
    // The installer's own resources folder, where its payload lies; none when it cannot be found.
    virtual std::optional<fs::path> resourcesFolder() = 0;
    // Wall-clock time, for dated names.
    virtual std::chrono::system_clock::time_point now() = 0;
    // A clock that never jumps, for measuring waits, and sleeping on it.
    virtual std::chrono::steady_clock::time_point steadyNow() = 0;
    virtual void sleepFor(std::chrono::milliseconds duration) = 0;
};

}  // namespace morlune
