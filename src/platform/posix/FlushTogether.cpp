#include "platform/posix/FlushTogether.h"

#include <unistd.h>

#include <cerrno>
#include <thread>

namespace morlune::posix {

namespace {

int flushOne(int descriptor, Flush what) {
    const int result = what == Flush::data ? ::fdatasync(descriptor) : ::fsync(descriptor);
    return result == 0 ? 0 : errno;
}

}  // namespace

std::vector<int> flushTogether(std::span<const int> descriptors, Flush what) {
    std::vector<int> errors(descriptors.size(), 0);
    if (descriptors.empty()) return errors;
    {
        // The first is flushed here, the others beside it; a thread that cannot be started
        // leaves its flush to this one, after.
        std::vector<std::jthread> others;
        std::vector<size_t> leftOver;
        for (size_t i = 1; i < descriptors.size(); ++i) {
            try {
                others.emplace_back([&errors, &descriptors, i, what] {
                    errors[i] = flushOne(descriptors[i], what);
                });
            } catch (const std::system_error&) {
                leftOver.push_back(i);
            }
        }
        errors[0] = flushOne(descriptors[0], what);
        for (size_t i : leftOver) errors[i] = flushOne(descriptors[i], what);
    }
    return errors;
}

}  // namespace morlune::posix
