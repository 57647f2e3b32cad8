#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace morlune::fuzz {

namespace fs = std::filesystem;

// Stops the run with a message when an invariant does not hold; the fuzzer keeps the input.
inline void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// A folder of this process's own for the files an input is written to, made once.
inline const fs::path& scratchFolder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "morlune-fuzz-XXXXXX").string();
        require(::mkdtemp(pattern.data()) != nullptr, "a scratch folder");
        return fs::path(pattern);
    }();
    return folder;
}

}  // namespace morlune::fuzz
