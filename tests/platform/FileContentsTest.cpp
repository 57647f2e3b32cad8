/*
 * Checks that copyContents delivers every byte when the kernel's copy call gives up, and passes on
 * an error that means the disk itself failed. Each case loads `kernel`, which scriptedCopyRange
 * reads and uses up as it stands in for the real call. The result is then compared with the source
 * byte for byte.
 */
#include "platform/posix/FileContents.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/TempFolder.h"

namespace morlune::test {
namespace {

// How the kernel's copy behaves in a case: it copies `copiesFirst` bytes, then answers `answer`
// (-1 with `osError`, or 0 for an early end).
struct KernelCopy {
    size_t copiesFirst = 0;
    ssize_t answer = -1;
    int osError = 0;
};
KernelCopy kernel;

ssize_t scriptedCopyRange(int in, int out, size_t length) {
    if (kernel.copiesFirst > 0) {
        // May copy fewer bytes than asked; the rest stays in `copiesFirst`, so the scripted answer
        // comes only after the whole amount.
        const ssize_t copied = copyRangeInKernel(in, out, std::min(length, kernel.copiesFirst));
        kernel.copiesFirst -= static_cast<size_t>(copied);
        return copied;
    }
    errno = kernel.osError;
    return kernel.answer;
}

struct Case {
    const char* name;
    KernelCopy kernel;
    int expectedError;  // 0: the copy succeeds with every byte
};

TEST(FileContents, FallsBackToABufferWhereTheKernelRefusesAndReportsRealFailures) {
    TempFolder temp;
    std::string bytes(300'000, '\0');
    // The pattern repeats every 251 bytes, so a fallback that resumed at the wrong place shows:
    // byte 100,000 is 102 * 7 % 251 = 212, while byte 0 is 0.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
    writeFile(temp / "from", bytes);

    const Case cases[] = {
        {"another file system", {0, -1, EXDEV}, 0},
        {"file system without the call", {0, -1, EOPNOTSUPP}, 0},
        {"kernel without the call", {0, -1, ENOSYS}, 0},
        {"refused after a part was copied", {100'000, -1, EINVAL}, 0},
        {"end reported early", {4096, 0, 0}, 0},
        {"disk broken", {0, -1, EIO}, EIO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kernel = c.kernel;
        const fs::path to = temp / "to";
        // O_EXCL below refuses a file left by the case before.
        fs::remove(to);
        const int in = ::open((temp / "from").c_str(), O_RDONLY);
        const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        const Status copied =
            copyContents(in, temp / "from", out, to, std::ssize(bytes), scriptedCopyRange);
        ::close(in);
        ::close(out);
        EXPECT_EQ(c.expectedError, copied.osError());
        if (c.expectedError == 0) {
            EXPECT_EQ(bytes, readFile(to));
        }
    }
}

}  // namespace
}  // namespace morlune::test
