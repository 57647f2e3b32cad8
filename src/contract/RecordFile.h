#pragma once

// Reading one session record from the state folder, by the rules the app and the recorder's
// follow mode both keep: header-only, so that the recorder, which links nothing of the app,
// skips exactly what the app skips.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "contract/Descriptor.h"

namespace morlune::state {

// The hook writes a few hundred bytes; anything this large was not written by it.
inline constexpr size_t largestRecord = 64 * 1024;

// A record is `<name>.json`; the hook's half-written records are hidden files beside them.
inline bool isRecordName(std::string_view name) {
    return !name.starts_with(".") && name.size() > 5 && name.ends_with(".json") &&
           name.find('/') == std::string_view::npos;
}

// A record's text as read and the file as it was when read.
struct RecordFile {
    std::string text;
    struct stat info;
};

// The record `name` in the folder `folder` (a descriptor, or AT_FDCWD with a path): none when it
// is a link, not a regular file, or larger than `largestRecord`, also when it grew past that
// while being read. Never waits on a pipe or device that someone named *.json.
inline std::optional<RecordFile> readRecordFile(int folder, const char* name) {
    const Descriptor fd(::openat(folder, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    RecordFile record{};
    if (!fd.valid() || ::fstat(fd.get(), &record.info) != 0 || !S_ISREG(record.info.st_mode) ||
        static_cast<size_t>(record.info.st_size) > largestRecord)
        return std::nullopt;
    // Room for what fstat saw and a byte more, which shows a file that grew since: the room
    // grows with it, up to one byte more than allowed, which shows it grew past the limit. A
    // regular file reads short only at its end.
    std::string& text = record.text;
    text.resize(static_cast<size_t>(record.info.st_size) + 1);
    size_t filled = 0;
    for (;;) {
        if (filled == text.size()) {
            if (filled > largestRecord) return std::nullopt;
            text.resize(std::min(2 * filled, largestRecord + 1));
        }
        const size_t room = text.size() - filled;
        const ssize_t got = ::read(fd.get(), text.data() + filled, room);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        filled += static_cast<size_t>(got);
        if (static_cast<size_t>(got) < room) break;
    }
    text.resize(filled);
    return record;
}

}  // namespace morlune::state
