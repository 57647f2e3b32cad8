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

// A folder of this process's own for the files an input is written to, made once and removed
// when the process exits normally (after a broken invariant it stays, beside the input).
inline const fs::path& scratchFolder() {
    struct Scratch {
        fs::path path;
        ~Scratch() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    };
    static const Scratch folder{[] {
        std::string pattern = (fs::temp_directory_path() / "morlune-fuzz-XXXXXX").string();
        require(::mkdtemp(pattern.data()) != nullptr, "a scratch folder");
        return fs::path(pattern);
    }()};
    return folder.path;
}

}  // namespace morlune::fuzz
