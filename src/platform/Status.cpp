/*
 * Turns an errno number into a failed Status: ENOENT for "/a" reads "/a: No such file or
 * directory".
 */
#include "platform/Status.h"

#include <cstring>

namespace morlune {

Status Status::fromErrno(int osError, const std::string& path) {
    return failure(osError, path + ": " + std::strerror(osError));
}

}  // namespace morlune
