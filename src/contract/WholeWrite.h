#pragma once

#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace morlune {

// Writes all of `bytes` to `fd`, going on after a signal or a short write; false, with errno,
// when the descriptor takes no more. Header-only, for the app and the status hook's recorder.
inline bool writeWhole(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

}  // namespace morlune
